// What the player has won, kept between games: one small text file in the
// player's data folder ($XDG_DATA_HOME/kolvane/progress.txt, by default
// ~/.local/share/kolvane/progress.txt). A level is known by its content (a
// hash of its bytes), so a copied or renamed level keeps its record.
//
// The file is versioned and line-based:
//
//   kolvane-progress 1
//   muted 0
//   won 5c1d8e0f2a7b3c49 8 3 0      key, seconds taken, health left, hints
//   end 1                           the number of "won" lines above
//
// The game records a win as it happens (the shell), the dialog helper reads
// the file to mark and select levels. Nothing here stops the game: a file
// that cannot be used is set aside with one "kolvane:" line on stderr, and a
// write that fails costs the record and says so once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kolvane {

inline constexpr int kProgressVersion = 1;
inline constexpr const char* kProgressFileName = "progress.txt";
// A record of even ten thousand levels stays far below this; anything larger
// is not one of ours and is never read into memory.
inline constexpr int64_t kProgressFileLimit = 1 << 20;

// The best win of one level.
struct LevelResult {
  int32_t seconds = 0;     // from the level's time limit to the win
  int32_t health = 0;      // the convoy's health left
  bool withHints = false;  // won with the game's hints shown
  bool operator==(const LevelResult&) const = default;
};

struct Progress {
  std::map<std::string, LevelResult> won;  // by LevelKey
  bool muted = false;                      // the player's sound setting
  bool operator==(const Progress&) const = default;
};

// True when a is a better result than b: fewer seconds, then more health
// left, then won without hints.
bool BetterResult(const LevelResult& a, const LevelResult& b);

// The level's key: 16 lower-case hex digits of a 64-bit FNV-1a hash of its bytes.
std::string LevelKey(std::string_view bytes);
// The key of the level file at path; false when it is not a readable regular
// file of at most kProgressFileLimit bytes. Called when a level is loaded and
// by the dialog helper for each level it lists.
bool LevelKeyOfFile(const std::string& path, std::string& key);

// The folder the record lives in: xdgDataHome/kolvane when it is an absolute
// path, else home/.local/share/kolvane when home is absolute, else empty (no
// record is kept). A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::string ProgressFolderFor(const char* xdgDataHome, const char* home);
// ProgressFolderFor of this process's environment. Called once by main.
std::string ProgressFolder();

// The file's text, and back. ParseProgress returns "" when the text is a
// whole record of this version or an older one, else what is wrong with it.
std::string FormatProgress(const Progress& progress);
std::string ParseProgress(std::string_view text, Progress& progress);

// The record in folder: empty when there is none yet. A file that cannot be
// used (unreadable, not a regular file, a symlink, too large, garbage, cut
// short, written by a newer version) is renamed to progress.txt.bad (or
// .bad.1 ... .bad.9 when that exists) with one "kolvane:" line on stderr, and
// an empty record comes back.
Progress ReadProgress(const std::string& folder);

// Writes the record atomically (the whole new file or the old one, never a
// mix), making the folder with mode 0700 first when it is missing. False with
// the reason when it could not be written.
bool WriteProgress(const std::string& folder, const Progress& progress, std::string& error);

// Reads the record, keeps result for key when it beats the one there, and
// writes it back. A write that fails leaves one "kolvane:" line on stderr.
// Returns whether the record on disk holds the win. An empty folder keeps
// nothing. Called by the shell when a level is won.
bool RecordWin(const std::string& folder, const std::string& key, const LevelResult& result);

}  // namespace kolvane
