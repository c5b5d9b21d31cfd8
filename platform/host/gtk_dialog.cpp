#include "platform/host/gtk_dialog.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <filesystem>
#include <system_error>

#include "platform/host/file_filter.h"

namespace kolvane {

namespace {

// The file chooser stores its settings (last size, sort order) through
// dconf, which needs a session bus. Without one (a bare X server, a CI box)
// every change would print a warning, so the settings then stay in memory.
void KeepSettingsInMemoryWithoutSessionBus() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  const gchar* runtimeDir = g_getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr) {
    gchar* bus = g_build_filename(runtimeDir, "bus", nullptr);
    const bool haveBus = g_file_test(bus, G_FILE_TEST_EXISTS);
    g_free(bus);
    if (haveBus) return;
  }
  g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
}

// A file dialog needs no OpenGL, but GTK probes it the first time it runs on
// a display, which maps a whole GL driver (tens of megabytes, more without a
// GPU). A user's own GDK_GL setting still wins.
void LeaveOutOpenGl() {
  g_setenv("GDK_GL", "disable", FALSE);
}

// gtk_init_check may run only once per process; a failed start is final too.
bool StartGtk() {
  static const bool started = [] {
    KeepSettingsInMemoryWithoutSessionBus();
    LeaveOutOpenGl();
    if (gtk_init_check(nullptr, nullptr) == FALSE) return false;
    // The game writes no files; the chooser would add every chosen level to
    // the user's recently-used list.
    g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    return true;
  }();
  return started;
}

// GTK takes UTF-8 only; texts written in Windows-1252 are converted.
std::string Utf8(std::string_view text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return std::string(text);
  gchar* converted = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8",
                               "WINDOWS-1252", nullptr, nullptr, nullptr);
  if (converted == nullptr) return {};
  std::string result(converted);
  g_free(converted);
  return result;
}

void AddFilters(GtkFileChooser* chooser, std::string_view text, int index) {
  const std::vector<FileFilter> filters = ParseFilterText(text);
  for (size_t i = 0; i < filters.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, Utf8(filters[i].description).c_str());
    for (const std::string& pattern : filters[i].patterns)
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the reference
    if (static_cast<int>(i) == index) gtk_file_chooser_set_filter(chooser, filter);
  }
}

// Opens in the folder, with the initial file selected when it is there.
void ChooseStartingPoint(GtkFileChooser* chooser, const OpenFileRequest& request) {
  if (request.folder.empty()) return;
  gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (request.initialName.empty()) return;
  const std::filesystem::path initial =
      std::filesystem::path(request.folder) / std::string(request.initialName);
  std::error_code error;
  if (std::filesystem::is_regular_file(initial, error))
    gtk_file_chooser_select_filename(chooser, initial.c_str());
}

// Makes the dialog's own window transient for the game window, so a window
// manager keeps it above the game and centres it there. The portal dialog
// runs in another process and has no window here; it is left as it is.
void KeepAboveGameWindow(unsigned long parentX11Window) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (parentX11Window == 0 || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, parentX11Window);
  if (parent == nullptr) return;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && window != nullptr)
      gdk_window_set_transient_for(window, parent);
  }
  g_list_free(toplevels);
  g_object_unref(parent);
#else
  (void)parentX11Window;
#endif
}

struct DialogRun {
  GMainLoop* loop = nullptr;
  gint response = GTK_RESPONSE_NONE;
};

void OnResponse(GtkNativeDialog*, gint response, gpointer data) {
  auto* run = static_cast<DialogRun*>(data);
  run->response = response;
  g_main_loop_quit(run->loop);
}

// Shows the dialog and runs GTK's events until it answers. This is
// gtk_native_dialog_run with one step more: once the dialog's window exists
// it is tied to the game window.
gint RunModal(GtkFileChooserNative* native, unsigned long parentX11Window) {
  DialogRun run;
  run.loop = g_main_loop_new(nullptr, FALSE);
  const gulong handler = g_signal_connect(native, "response", G_CALLBACK(OnResponse), &run);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  KeepAboveGameWindow(parentX11Window);
  if (gtk_native_dialog_get_visible(GTK_NATIVE_DIALOG(native))) g_main_loop_run(run.loop);
  g_signal_handler_disconnect(native, handler);
  g_main_loop_unref(run.loop);
  return run.response;
}

// Lets GTK take down the dialog's window now rather than at the next dialog.
void DrainGtkEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_display_flush(gdk_display_get_default());
}

}  // namespace

std::string AskOpenFileWithGtk(const OpenFileRequest& request, unsigned long parentX11Window) {
  if (!StartGtk()) return {};
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      Utf8(request.title).c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, request.filter, request.filterIndex);
  ChooseStartingPoint(chooser, request);

  std::string path;
  if (RunModal(native, parentX11Window) == GTK_RESPONSE_ACCEPT) {
    if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
      path = chosen;
      g_free(chosen);
    }
  }
  // Any path the system accepts is returned, however long: a limit of 260
  // characters belongs to other systems, not to Linux file names.
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
  g_object_unref(native);
  DrainGtkEvents();
  return path;
}

}  // namespace kolvane
