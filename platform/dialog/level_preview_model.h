// What the open-file dialog shows beside its file list for one file: the
// whole map in the game's colours, the level's name, difficulty and time
// limit, and how the player has done on it. Plain data and pure functions,
// so that what a file shows can be tested without a display; the helper's
// GTK pane (preview_pane.h) only draws it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codes.h"

namespace kolvane {

inline constexpr int kPreviewMapSize = 17;
inline constexpr size_t kPreviewFields = size_t{kPreviewMapSize} * kPreviewMapSize;
// The map's 579 integers; anything after them is not the loader's.
inline constexpr size_t kLevelFileBytes = 2316;
// Files larger than this are not read for a preview (the level tool's own
// limit): a file in the list can be anything, a film renamed to .map too.
inline constexpr size_t kPreviewReadLimit = size_t{1} << 20;

struct PreviewColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const PreviewColour&) const = default;
};

// A field's colours in the preview, from the field table (core/field_table.h):
// the average colour of the picture the game draws it with. Black for a
// code the table does not know.
PreviewColour TerrainColour(Terrain terrain);
PreviewColour ObjectColour(Object object);

// How the player has done on a level: its best win.
struct WonRecord {
  int seconds = 0;         // taken from unpausing to the fort
  int health = 0;          // left at the fort
  bool withHints = false;  // won with the game's hints shown
  bool operator==(const WonRecord&) const = default;
};

struct PreviewField {
  Terrain terrain = kGrass;
  Object object = kNoObject;
};

struct LevelPreview {
  bool isLevel = false;  // false: nothing is shown
  std::string name;      // the level's own name, else the file's name without ".map"
  int difficulty = 0;    // 1..5, 0 when the level does not say
  int32_t timeLimit = 0;
  // Column by column, as the file lists them: fields[kPreviewMapSize * x + y].
  std::array<PreviewField, kPreviewFields> fields{};
  std::optional<WonRecord> won;
  const PreviewField& At(int x, int y) const { return fields[kPreviewMapSize * x + y]; }
};

// A file counts as a level when it holds at least the 2,316 bytes of a map
// and every field's low bytes (all the loader keeps) are a terrain and an
// object the game knows. Whatever the game would load from other files
// (zeros for a short one, unknown codes drawn as nothing) is no map a
// player chose to make, so it gets no preview.
//   fileName    the file's name as shown in the list (for a nameless level)
//   levelName   the name the level carries, empty when it has none
//   difficulty  the difficulty the level carries, 0 when none
// Called by the preview pane and by tests.
LevelPreview PreviewOf(const std::vector<uint8_t>& bytes, std::string_view fileName,
                       std::string_view levelName, int difficulty,
                       const std::optional<WonRecord>& won);

// PreviewOf with the name and difficulty the file carries after its map
// (level/level_info.h); a nameless Zufallskarte is called so, with the
// difficulty its file's name gives. Called by the preview pane and by tests.
LevelPreview PreviewOfLevelFile(const std::vector<uint8_t>& bytes, std::string_view fileName,
                                const std::optional<WonRecord>& won);

// The pane's text lines below the map, German: the name first, then
// "Schwierigkeit 3 von 5" (when known), "Zeitlimit: 12 s", and either
// "Gewonnen: 8 s, Gesundheit 3" (", mit Hinweisen" added for a win with
// the hints shown) or "Noch nicht gewonnen". UTF-8.
std::vector<std::string> PreviewLines(const LevelPreview& preview);

// The bytes of the file at path for a preview: only a regular file (a FIFO
// or a device is never opened for reading, so the dialog never hangs on
// one) of at most kPreviewReadLimit bytes; empty otherwise or on any error.
std::vector<uint8_t> ReadPreviewBytes(const std::string& path);

}  // namespace kolvane
