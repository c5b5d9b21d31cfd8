#include "platform/dialog/file_chooser.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/c_handle.h"
#include "platform/dialog/file_filter.h"
#include "platform/dialog/gtk_text.h"
#include "platform/dialog/preview_pane.h"
#include "platform/dialog/won_levels.h"
#include "progress/level_folder.h"

namespace kolvane {

namespace {

// Small enough to lie over the 800 x 600 game window with a window
// manager's frame around it; GTK's own choice (about 1100 x 820) is bigger
// than the game.
constexpr int kDialogWidth = 720, kDialogHeight = 520;
constexpr double kBaseDpi = 96.0;  // where the sizes above hold
constexpr const char* kUnwonFilterName = "Noch nicht gewonnen (*.map)";
constexpr int kFrameRoom = 40;
constexpr const char* kChooserSchema = "org.gtk.Settings.FileChooser";
// The sidebar fills itself a moment after the dialog shows.
constexpr guint kReportDelayMs = 500;

// Owners of GLib's and GTK's objects, each released with its own function.
using TextHandle = CHandle<gchar, g_free>;
using SettingsHandle = CHandle<GSettings, g_object_unref>;
using GdkWindowHandle = CHandle<GdkWindow, g_object_unref>;
using SchemaHandle = CHandle<GSettingsSchema, g_settings_schema_unref>;
using LoopHandle = CHandle<GMainLoop, g_main_loop_unref>;

// Destroys a dialog this code holds a reference to, then lets it go.
void DestroyHeldDialog(GtkWidget* dialog) {
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
}
using HeldDialog = CHandle<GtkWidget, DestroyHeldDialog>;

gboolean ShowsUnwonLevel(const GtkFileFilterInfo* info, gpointer data) {
  if (info->filename == nullptr) return FALSE;
  const std::filesystem::path path(info->filename);
  return IsLevelName(path.filename().string()) &&
         !IsWonLevelFile(*static_cast<const Progress*>(data), info->filename);
}

// GTK's file list has no way to mark a row short of a list of one's own,
// so the levels not yet won can be shown by themselves instead, as a
// filter after the game's own.
void AddUnwonFilter(GtkFileChooser* chooser, const Progress& progress) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, kUnwonFilterName);
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, ShowsUnwonLevel,
                             const_cast<Progress*>(&progress), nullptr);
  gtk_file_chooser_add_filter(chooser, filter);
}

void AddFilters(GtkFileChooser* chooser, const std::string& text, int index) {
  const std::vector<FileFilter> filters = ParseFilterText(text);
  for (size_t i = 0; i < filters.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, GtkText(filters[i].description).c_str());
    for (const std::string& pattern : filters[i].patterns)
      gtk_file_filter_add_pattern(filter, CaseInsensitivePattern(pattern).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the reference
    if (static_cast<int>(i) == index) gtk_file_chooser_set_filter(chooser, filter);
  }
}

// Opens in the folder, with the initial file selected when it is there.
void ChooseStartingPoint(GtkFileChooser* chooser, const OpenFileRequest& request) {
  if (request.folder.empty()) return;
  gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (request.initialName.empty()) return;
  const std::filesystem::path initial = std::filesystem::path(request.folder) / request.initialName;
  std::error_code error;
  if (std::filesystem::is_regular_file(initial, error))
    gtk_file_chooser_select_filename(chooser, initial.c_str());
}

struct DialogSize {
  int width = kDialogWidth, height = kDialogHeight;
};

// The game window's place on the screen: its inner area's origin and size.
struct GameWindowPlace {
  bool known = false;
  int x = 0, y = 0, width = 0, height = 0;
};

GameWindowPlace PlaceOfGameWindow(unsigned long parentX11Window) {
  GameWindowPlace place;
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (parentX11Window == 0 || !GDK_IS_X11_DISPLAY(display)) return place;
  gdk_x11_display_error_trap_push(display);  // the game window may be gone already
  if (const GdkWindowHandle parent(
          gdk_x11_window_foreign_new_for_display(display, parentX11Window));
      parent != nullptr) {  // released inside the error trap, as it was made
    gdk_window_get_origin(parent.get(), &place.x, &place.y);
    place.width = gdk_window_get_width(parent.get());
    place.height = gdk_window_get_height(parent.get());
    place.known = true;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
#else
  (void)parentX11Window;
#endif
  return place;
}

// The dialog grows with the desktop's resolution, as its text does, but
// stays within the game window, with room for a window manager's frame;
// with no game window to measure by it keeps its size.
DialogSize SizeOver(const GameWindowPlace& game) {
  double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
  if (dpi <= 0) dpi = kBaseDpi;
  const auto fit = [dpi, &game](int base, int parent) {
    const int grown = static_cast<int>(std::lround(base * dpi / kBaseDpi));
    return game.known ? std::max(base, std::min(grown, parent - kFrameRoom)) : base;
  };
  return DialogSize{fit(kDialogWidth, game.width), fit(kDialogHeight, game.height)};
}

// Transient for the game window, so that a window manager keeps the dialog
// above the game and treats it as the game's modal dialog; and placed over
// the game's middle, which also holds where no window manager places it. A
// dialog that needs more than its size is placed by what it needs.
void PlaceOverGameWindow(GtkWindow* dialog, unsigned long parentX11Window,
                         const GameWindowPlace& game, DialogSize size) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (!game.known || !GDK_IS_X11_DISPLAY(display)) return;
  gdk_x11_display_error_trap_push(display);
  if (const GdkWindowHandle parent(
          gdk_x11_window_foreign_new_for_display(display, parentX11Window));
      parent != nullptr)
    gdk_window_set_transient_for(gtk_widget_get_window(GTK_WIDGET(dialog)), parent.get());
  gdk_x11_display_error_trap_pop_ignored(display);
  GtkRequisition minimum{};
  gtk_widget_get_preferred_size(GTK_WIDGET(dialog), &minimum, nullptr);
  size.width = std::max(size.width, minimum.width);
  size.height = std::max(size.height, minimum.height);
  gtk_window_move(dialog, game.x + (game.width - size.width) / 2,
                  game.y + (game.height - size.height) / 2);
#else
  (void)dialog, (void)parentX11Window, (void)game, (void)size;
#endif
}

struct Run {
  GMainLoop* loop = nullptr;
  gint response = GTK_RESPONSE_NONE;
  GtkWidget* dialog = nullptr;
  std::string reportFile;
  guint reportTimer = 0;
  std::string madeMap;  // a Zufallskarte, opened as if chosen
  // The record as it is when the dialog opens; the game writes it only
  // when a level is won, never while the dialog is up.
  Progress progress;
};

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* run = static_cast<Run*>(data);
  run->response = response;
  g_main_loop_quit(run->loop);
}

// The game closed its end: it ends, or has died.
gboolean OnControlClosed(gint, GIOCondition, gpointer data) {
  auto* run = static_cast<Run*>(data);
  run->response = GTK_RESPONSE_CANCEL;
  g_main_loop_quit(run->loop);
  return G_SOURCE_REMOVE;
}

void CollectLabels(GtkWidget* widget, gpointer data) {
  auto* text = static_cast<std::string*>(data);
  if (!gtk_widget_get_mapped(widget)) return;
  if (GTK_IS_LABEL(widget)) {
    const gchar* label = gtk_label_get_text(GTK_LABEL(widget));
    if (label != nullptr && label[0] != '\0') *text += std::string("label ") + label + "\n";
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectLabels, data);
}

// Written in one go, so that a reader never sees half a report.
gboolean Report(gpointer data) {
  auto* run = static_cast<Run*>(data);
  run->reportTimer = 0;
  std::string text;
  CollectLabels(run->dialog, &text);
  text += DescribePreviewPane(GTK_FILE_CHOOSER(run->dialog));
  text += "end\n";
  g_file_set_contents(run->reportFile.c_str(), text.data(), static_cast<gssize>(text.size()),
                      nullptr);
  return G_SOURCE_REMOVE;
}

// Again a while after each change of the preview, so that the report
// follows it; a change puts the report off, never forward.
void ReportLater(Run& run) {
  if (run.reportFile.empty()) return;
  if (run.reportTimer != 0) g_source_remove(run.reportTimer);
  run.reportTimer = g_timeout_add(kReportDelayMs, Report, &run);
}

// The chooser opens at the size it remembers in its settings, which here
// live in memory only, and remembers one only together with a position:
// both are set before it shows. The position is not used for placing it.
// The type column goes: GTK guesses a type from the content, and a level,
// which has no type of its own, shows as "unbekannt" or even as "Bild". So
// does the size column, the same 2.3 kB for every level, so that the names
// keep their room beside the preview.
void ChooseSettings(const DialogSize& size) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  const SchemaHandle schema(
      source != nullptr ? g_settings_schema_source_lookup(source, kChooserSchema, TRUE) : nullptr);
  if (schema == nullptr) return;  // GTK would not run without it anyway
  const SettingsHandle settings(g_settings_new(kChooserSchema));
  g_settings_set(settings.get(), "window-size", "(ii)", size.width, size.height);
  g_settings_set(settings.get(), "window-position", "(ii)", 0, 0);
  g_settings_set_boolean(settings.get(), "show-type-column", FALSE);
  g_settings_set_boolean(settings.get(), "show-size-column", FALSE);
}

// A Zufallskarte ends the dialog as a chosen file does.
PreviewPaneOptions PaneOptions(const DialogArguments& args, Run& run) {
  PreviewPaneOptions options;
  options.dataFolder = args.dataFolder;
  options.mapMade = [&run](const std::string& path) {
    run.madeMap = path;
    run.response = GTK_RESPONSE_ACCEPT;
    g_main_loop_quit(run.loop);
  };
  options.changed = [&run] { ReportLater(run); };
  options.recordOf = [&run](const std::vector<uint8_t>& bytes) {
    return RecordOf(run.progress, bytes);
  };
  return options;
}

GtkWidget* MakeDialog(const DialogArguments& args, Run& run) {
  const GameWindowPlace game = PlaceOfGameWindow(args.x11Parent);
  const DialogSize size = SizeOver(game);
  ChooseSettings(size);
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      GtkText(args.request.title).c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Abbrechen",
      GTK_RESPONSE_CANCEL, "_Öffnen", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, args.request.filter, args.request.filterIndex);
  if (!args.dataFolder.empty()) AddUnwonFilter(chooser, run.progress);
  AttachPreviewPane(chooser, PaneOptions(args, run));
  ChooseStartingPoint(chooser, args.request);
  gtk_widget_realize(dialog);
  PlaceOverGameWindow(GTK_WINDOW(dialog), args.x11Parent, game, size);
  return dialog;
}

}  // namespace

std::string ChooseFile(const DialogArguments& args, int controlFd) {
  // The game writes no files: no chosen level goes into a recently-used
  // list, not even the private one this process has.
  g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
  const LoopHandle loop(g_main_loop_new(nullptr, FALSE));
  // Held, so that the dialog outlives a close by Escape or the window
  // manager, which destroys it before the loop here ends.
  Run run;
  run.loop = loop.get();
  run.reportFile = args.reportFile;
  run.progress = ReadProgressUntouched(args.dataFolder);
  const HeldDialog dialog(GTK_WIDGET(g_object_ref(MakeDialog(args, run))));
  run.dialog = dialog.get();
  g_signal_connect(run.dialog, "response", G_CALLBACK(OnResponse), &run);
  g_unix_fd_add(controlFd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                OnControlClosed, &run);
  gtk_window_present(GTK_WINDOW(run.dialog));
  ReportLater(run);
  g_main_loop_run(run.loop);
  if (run.reportTimer != 0) g_source_remove(run.reportTimer);

  std::string path = run.madeMap;
  if (path.empty() && run.response == GTK_RESPONSE_ACCEPT) {
    const TextHandle chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(run.dialog)));
    if (chosen != nullptr) path = chosen.get();
  }
  // Any path the system accepts is returned, however long: a limit of 260
  // characters belongs to other systems, not to Linux file names. The dialog
  // is destroyed and let go before the main loop is released.
  return path;
}

}  // namespace kolvane
