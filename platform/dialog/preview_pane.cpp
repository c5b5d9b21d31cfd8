/*
 * Builds the widget beside the file list and runs the level tool from it. One Pane on the heap
 * holds the widgets, the current preview and the tool's run; the callbacks get its address, and
 * the root widget owns it. A newly selected file passes through OnUpdatePreview and PreviewForFile
 * to ShowPreview, which stores the preview that OnDrawMap paints later. The button leads to
 * StartRandomMap, which returns while the tool still runs; OnToolDone then reports the map, tries
 * another seed or shows a failure.
 */
#include "platform/dialog/preview_pane.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "platform/c_handle.h"
#include "platform/dialog/gtk_text.h"
#include "platform/dialog/level_preview_model.h"
#include "platform/dialog/random_maps.h"

namespace kolvane {

namespace {

using TextHandle = CHandle<gchar, g_free>;

// Ties the Pane to the root widget; AttachPreviewPane stores it and DescribePreviewPane finds it
// again under this same key.
constexpr const char* kPaneKey = "kolvane-preview-pane";
// A field of the small map at 96 dpi; the pane grows with the desktop's
// resolution, as its text does.
constexpr double kFieldPixelsAt96Dpi = 8.0;
constexpr double kBaseDpi = 96.0;
constexpr int kSpacing = 6;
constexpr int kLabelWidthChars = 16;
// Seeds tried when the level tool finds no map of a seed that fits.
constexpr int kSeedAttempts = 8;
// The one exit status worth another seed; other failures end the run at once.
constexpr int kToolFoundNoMap = 1;
// The map's frame: the near-black the game's pictures use where black
// would be their key colour. Objects get a light rim, since their pictures'
// colours are as dark as forest.
constexpr PreviewColour kOutline{10, 10, 10};
constexpr PreviewColour kObjectRim{240, 236, 220};

// The widgets belong to the containers they are packed in, so these pointers are only borrowed.
// watch is nonzero only while a run of the tool is awaited.
struct Pane {
  GtkFileChooser* chooser = nullptr;
  PreviewPaneOptions options;
  GtkWidget* previewBox = nullptr;
  GtkWidget* map = nullptr;
  GtkWidget* name = nullptr;
  GtkWidget* details = nullptr;
  GtkWidget* difficulty = nullptr;
  GtkWidget* button = nullptr;
  GtkWidget* status = nullptr;
  LevelPreview preview;
  // The level tool's run for "Zufallskarte".
  guint watch = 0;
  // Runs since the last click that found no map.
  int attempts = 0;
  // folder is kept once it has been found; path is the file the latest run writes and changes with
  // each attempt.
  std::string folder, path;
};

// Removing the watch first keeps OnToolDone from being called with a Pane that is gone.
void DeletePane(gpointer data) {
  auto* pane = static_cast<Pane*>(data);
  if (pane->watch != 0) g_source_remove(pane->watch);
  delete pane;
}

// 144 dpi gives 8 * 144 / 96 = 12 pixels. An unset resolution is reported as negative and counts
// as 96 dpi; below 48 dpi the floor of 4 holds.
int FieldPixels(GtkWidget* widget) {
  double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(widget));
  if (dpi <= 0) dpi = kBaseDpi;
  return std::max(4, static_cast<int>(std::lround(kFieldPixelsAt96Dpi * dpi / kBaseDpi)));
}

// The map's frame, one pixel wide, around the fields.
int MapSide(int field) {
  // At 8 pixels a field that is 17 * 8 + 2 = 138.
  return kPreviewMapSize * field + 2;
}

void SetSource(cairo_t* cr, PreviewColour colour) {
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
}

// Objects as shapes in their pictures' colours, outlined, so that cannon,
// fort and start, whose pictures average to near browns, stay apart: a round
// cannon, a square fort, a triangular start (the tent).
void DrawObject(cairo_t* cr, Object object, double x, double y, double field) {
  // Leaves a tenth of the field free on every side: at 8 pixels the shape is 6.4 across, so
  // objects on neighbouring fields stay apart.
  const double inset = field * 0.1, size = field - 2 * inset;
  switch (object) {
    case kCannon:
      cairo_arc(cr, x + field / 2, y + field / 2, size / 2, 0, 2 * M_PI);
      break;
    case kFort:
      cairo_rectangle(cr, x + inset, y + inset, size, size);
      break;
    case kStart:
      cairo_move_to(cr, x + field / 2, y + inset);
      cairo_line_to(cr, x + field - inset, y + field - inset);
      cairo_line_to(cr, x + inset, y + field - inset);
      cairo_close_path(cr);
      break;
    // No object, or one without a shape here, leaves the bare terrain.
    default:
      return;
  }
  SetSource(cr, ObjectColour(object));
  // Keeps the path for the rim, which a plain fill would have used up. The stroke below then
  // empties it, so the next cannon's arc is not joined to this shape by a line.
  cairo_fill_preserve(cr);
  SetSource(cr, kObjectRim);
  cairo_set_line_width(cr, std::max(1.0, field / 8));
  cairo_stroke(cr);
}

// Where the map lies in its widget: centred across, at the top.
int MapLeft(GtkWidget* widget, int field) {
  // A widget 200 wide puts a map of 138 at 31. In one narrower than the map the left edge stays at
  // 0 and the right side is cut off.
  return std::max(0, (gtk_widget_get_allocated_width(widget) - MapSide(field)) / 2);
}

gboolean OnDrawMap(GtkWidget* widget, cairo_t* cr, gpointer data) {
  const LevelPreview& preview = static_cast<const Pane*>(data)->preview;
  if (!preview.isLevel) return FALSE;
  const int field = FieldPixels(widget);
  const int left = MapLeft(widget, field);
  // The frame is a full square; the terrain then covers all of it but the outermost pixel.
  SetSource(cr, kOutline);
  cairo_rectangle(cr, left, 0, MapSide(field), MapSide(field));
  cairo_fill(cr);
  for (int x = 0; x < kPreviewMapSize; ++x) {
    for (int y = 0; y < kPreviewMapSize; ++y) {
      SetSource(cr, TerrainColour(preview.At(x, y).terrain));
      cairo_rectangle(cr, left + 1 + x * field, 1 + y * field, field, field);
      cairo_fill(cr);
    }
  }
  // A second pass, since a rim may reach into the next field and terrain drawn later would cover
  // it.
  for (int x = 0; x < kPreviewMapSize; ++x) {
    for (int y = 0; y < kPreviewMapSize; ++y)
      DrawObject(cr, preview.At(x, y).object, left + 1 + x * field, 1 + y * field, field);
  }
  return FALSE;
}

// The file's name as the list shows it, in UTF-8.
std::string DisplayName(const std::string& path) {
  const TextHandle name(g_filename_display_basename(path.c_str()));
  return name != nullptr ? std::string(name.get()) : std::string();
}

// The file is read once, so the record and the map belong to the same bytes. recordOf is also
// called when nothing could be read and must cope with an empty vector; such a file then fails the
// size check in PreviewOf.
LevelPreview PreviewForFile(const Pane& pane, const std::string& path) {
  const std::vector<uint8_t> bytes = ReadPreviewBytes(path);
  const std::optional<WonRecord> won =
      pane.options.recordOf ? pane.options.recordOf(bytes) : std::nullopt;
  return PreviewOfLevelFile(bytes, DisplayName(path), won);
}

void ShowPreview(Pane& pane, LevelPreview preview) {
  pane.preview = std::move(preview);
  const std::vector<std::string> lines = PreviewLines(pane.preview);
  if (lines.empty()) {
    gtk_widget_hide(pane.previewBox);
  } else {
    // The name comes from the file and may hold markup characters; escaped, "A<B" shows as written
    // instead of breaking the label.
    const TextHandle markup(g_markup_printf_escaped("<b>%s</b>", GtkText(lines[0]).c_str()));
    gtk_label_set_markup(GTK_LABEL(pane.name), markup.get());
    std::string details;
    for (size_t i = 1; i < lines.size(); ++i) details += (i > 1 ? "\n" : "") + lines[i];
    gtk_label_set_text(GTK_LABEL(pane.details), details.c_str());
    gtk_widget_show(pane.previewBox);
    // Showing a box that is already visible draws nothing new, so going from one level to another
    // would leave the old map standing.
    gtk_widget_queue_draw(pane.map);
  }
  // Called last, and for a hidden preview too, so that the callee finds the pane in its new state.
  if (pane.options.changed) pane.options.changed();
}

void OnUpdatePreview(GtkFileChooser* chooser, gpointer data) {
  auto* pane = static_cast<Pane*>(data);
  // Null when there is no file to preview; the empty preview then hides the box.
  const TextHandle file(gtk_file_chooser_get_preview_filename(chooser));
  ShowPreview(*pane, file != nullptr ? PreviewForFile(*pane, file.get()) : LevelPreview{});
  // The pane stays, with the Zufallskarte button, also beside a folder or a
  // file that is no level; only its preview part is hidden then.
  gtk_file_chooser_set_preview_widget_active(chooser, TRUE);
}

// The player gets the German text and stderr the cause. The button is enabled again here because a
// failed retry arrives with it disabled.
void ShowFailure(Pane& pane, const std::string& german, const std::string& why) {
  std::fprintf(stderr, "kolvane: no random map: %s\n", why.c_str());
  gtk_label_set_text(GTK_LABEL(pane.status), GtkText(german).c_str());
  gtk_widget_show(pane.status);
  gtk_widget_set_sensitive(pane.button, TRUE);
}

// Declared ahead because it and StartRandomMap call for each other.
void OnToolDone(GPid pid, gint status, gpointer data);

void StartRandomMap(Pane& pane) {
  std::string error;
  // A failed lookup leaves folder empty, so the next click tries again.
  if (pane.folder.empty()) pane.folder = RandomMapsFolderIn(pane.options.dataFolder, error);
  if (pane.folder.empty()) return ShowFailure(pane, "Kein Ordner für Zufallskarten", error);
  const std::string tool = FindMapTool();
  if (tool.empty())
    return ShowFailure(pane, "kolvane-map fehlt", std::string(kMapToolName) + " not found");
  // A number typed but not yet confirmed counts too.
  gtk_spin_button_update(GTK_SPIN_BUTTON(pane.difficulty));
  const int difficulty = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(pane.difficulty));
  // Drawn anew on every attempt, as the same seed would find no map again.
  const uint64_t seed = FreshSeed();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  pane.path = (std::filesystem::path(pane.folder) / RandomMapName(utc, difficulty, seed)).string();
  const pid_t pid = StartMapTool(GenerateArgv(tool, seed, difficulty, pane.path), error);
  if (pid < 0) return ShowFailure(pane, "kolvane-map startet nicht", error);
  // The main loop calls OnToolDone later, never from inside this call. It gets the Pane's bare
  // address, which is why DeletePane has to drop the watch.
  pane.watch = g_child_watch_add(pid, OnToolDone, &pane);
  // Stays disabled through the retries: a second click would overwrite watch and path while the
  // first run still needs them.
  gtk_widget_set_sensitive(pane.button, FALSE);
}

void OnToolDone(GPid pid, gint status, gpointer data) {
  auto& pane = *static_cast<Pane*>(data);
  g_spawn_close_pid(pid);
  // GLib drops a child watch once it has fired. The id is cleared before a retry can store a new
  // one, and so that DeletePane does not remove a source that no longer exists.
  pane.watch = 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    // Old maps are cleared away only after a success, when the new one is in the folder.
    PruneRandomMaps(pane.folder, kRandomMapsKept);
    if (pane.options.mapMade) pane.options.mapMade(pane.path);
    return;
  }
  // The exit status is tested before the count goes up, so only runs without a map count. With a
  // limit of 8 there are the first run and up to seven more; the eighth miss falls through to the
  // failure.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kToolFoundNoMap &&
      ++pane.attempts < kSeedAttempts)
    return StartRandomMap(pane);
  const std::string how = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
  ShowFailure(pane, "Keine Zufallskarte erstellt",
              std::string(kMapToolName) + " ended with " + how);
}

void OnRandomClicked(GtkButton*, gpointer data) {
  auto& pane = *static_cast<Pane*>(data);
  // Reset here and not in StartRandomMap, which is also the retry: there the count would never
  // reach its limit.
  pane.attempts = 0;
  gtk_widget_hide(pane.status);
  StartRandomMap(pane);
}

GtkWidget* WrappingLabel() {
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  // A long file name without blanks breaks too, rather than widening the pane.
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(label), kLabelWidthChars);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  return label;
}

GtkWidget* BuildPreviewBox(Pane& pane) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  pane.map = gtk_drawing_area_new();
  const int field = FieldPixels(pane.map);
  // Asked for once, when the pane is built, while OnDrawMap works out the field size at every
  // draw.
  gtk_widget_set_size_request(pane.map, MapSide(field), MapSide(field));
  g_signal_connect(pane.map, "draw", G_CALLBACK(OnDrawMap), &pane);
  pane.name = WrappingLabel();
  pane.details = WrappingLabel();
  gtk_box_pack_start(GTK_BOX(box), pane.map, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), pane.name, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), pane.details, FALSE, FALSE, 0);
  // Apart from the controls below, and gone with the preview.
  gtk_box_pack_start(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
  // The order matters: show_all passes over a widget marked no_show_all, so the children are made
  // visible first. After that, showing or hiding the box alone is enough.
  gtk_widget_show_all(box);
  gtk_widget_set_no_show_all(box, TRUE);  // shown only beside a level
  gtk_widget_hide(box);
  return box;
}

GtkWidget* BuildRandomMapControls(Pane& pane) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
  GtkWidget* label = gtk_label_new_with_mnemonic("_Schwierigkeit");
  pane.difficulty = gtk_spin_button_new_with_range(kRandomMapEasiest, kRandomMapHardest, 1);
  // Lets the label's underlined letter move the focus to the number.
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), pane.difficulty);
  gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(row), pane.difficulty, FALSE, FALSE, 0);
  pane.button = gtk_button_new_with_mnemonic("_Zufallskarte");
  gtk_widget_set_tooltip_text(pane.button,
                              "Erstellt eine neue Karte dieser Schwierigkeit und öffnet sie");
  g_signal_connect(pane.button, "clicked", G_CALLBACK(OnRandomClicked), &pane);
  pane.status = WrappingLabel();
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), pane.button, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), pane.status, FALSE, FALSE, 0);
  gtk_widget_show_all(box);
  gtk_widget_set_no_show_all(pane.status, TRUE);
  gtk_widget_hide(pane.status);
  // Without a data folder there is nowhere to put a map. Disabling the box disables the number and
  // the button in it, whatever their own state.
  if (pane.options.dataFolder.empty()) gtk_widget_set_sensitive(box, FALSE);
  return box;
}

// A widget's rectangle on the root window in the screen's pixels.
bool RootRect(GtkWidget* widget, int& x, int& y, int& width, int& height) {
  // An unmapped widget has no place on the screen; the outputs are left untouched then.
  if (widget == nullptr || !gtk_widget_get_mapped(widget)) return false;
  GdkWindow* window = gtk_widget_get_window(widget);
  int originX = 0, originY = 0;
  gdk_window_get_origin(window, &originX, &originY);
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  // A widget without a window of its own is placed within its parent's.
  if (!gtk_widget_get_has_window(widget)) originX += allocation.x, originY += allocation.y;
  // GTK counts in logical pixels: at scale 2 an origin of 100 is 200 on the screen.
  const int scale = gtk_widget_get_scale_factor(widget);
  x = originX * scale, y = originY * scale;
  width = allocation.width * scale, height = allocation.height * scale;
  return true;
}

// One line per widget, such as "widget random-button 40 300 120 34": left, top, width, height.
std::string DescribeRect(const char* name, int x, int y, int width, int height) {
  return std::string("widget ") + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(width) + " " + std::to_string(height) + "\n";
}

}  // namespace

void AttachPreviewPane(GtkFileChooser* chooser, PreviewPaneOptions options) {
  // Made before the widgets, since the builders hand its address to their signals.
  auto* pane = new Pane;
  pane->chooser = chooser;
  pane->options = std::move(options);
  GtkWidget* root = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  gtk_widget_set_margin_start(root, kSpacing);
  gtk_widget_set_margin_end(root, kSpacing);
  pane->previewBox = BuildPreviewBox(*pane);
  gtk_box_pack_start(GTK_BOX(root), pane->previewBox, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(root), BuildRandomMapControls(*pane), FALSE, FALSE, 0);
  gtk_widget_show(root);
  // From here on the root widget owns the Pane and frees it through DeletePane.
  g_object_set_data_full(G_OBJECT(root), kPaneKey, pane, DeletePane);
  gtk_file_chooser_set_preview_widget(chooser, root);
  // GTK would otherwise put the file's name above the pane, which shows a name itself.
  gtk_file_chooser_set_use_preview_label(chooser, FALSE);
  // Active from the start, so the button is there before a file is selected.
  gtk_file_chooser_set_preview_widget_active(chooser, TRUE);
  g_signal_connect(chooser, "update-preview", G_CALLBACK(OnUpdatePreview), pane);
}

std::string DescribePreviewPane(GtkFileChooser* chooser) {
  GtkWidget* root = gtk_file_chooser_get_preview_widget(chooser);
  const auto* pane = root != nullptr
                         ? static_cast<const Pane*>(g_object_get_data(G_OBJECT(root), kPaneKey))
                         : nullptr;
  if (pane == nullptr) return {};
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;
  if (pane->preview.isLevel && RootRect(pane->map, x, y, width, height)) {
    // The fields alone, inside the map's frame.
    const int scale = gtk_widget_get_scale_factor(pane->map);
    // Measured as OnDrawMap does and only then scaled: 8 logical pixels at scale 2 are 16, the
    // whole map 272. The frame's single logical pixel is likewise scale pixels wide.
    const int field = FieldPixels(pane->map) * scale;
    const int left = MapLeft(pane->map, FieldPixels(pane->map)) * scale;
    text += DescribeRect("preview-fields", x + left + scale, y + scale, kPreviewMapSize * field,
                         kPreviewMapSize * field);
  }
  if (pane->preview.isLevel && RootRect(pane->name, x, y, width, height))
    text += DescribeRect("preview-name", x, y, width, height);
  // Does not depend on the preview, since the button is there beside a folder too.
  if (RootRect(pane->button, x, y, width, height))
    text += DescribeRect("random-button", x, y, width, height);
  return text;
}

}  // namespace kolvane
