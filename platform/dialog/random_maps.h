// The dialog's "Zufallskarte": a new level made by the level tool
// (kolvane-map generate) from a fresh seed, kept in the player's data folder
// under zufall/, the newest kRandomMapsKept of them. Naming, pruning and the
// tool's argv are pure, for the tests; the rest touches the file system.
// Called by the preview pane (preview_pane.h).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvane {

inline constexpr const char* kRandomMapsFolder = "zufall";
inline constexpr size_t kRandomMapsKept = 20;
inline constexpr int kRandomMapEasiest = 1, kRandomMapHardest = 5;
inline constexpr const char* kMapToolName = "kolvane-map";

// "zufall-20261219-051233-d3-s18446744073709551615.map": the time it was made
// (UTC, so the names sort by age), its difficulty and its seed, which
// together make the same map again with kolvane-map generate.
std::string RandomMapName(const std::tm& madeUtc, int difficulty, uint64_t seed);

// Whether name is one RandomMapName makes. Only such files are ever removed.
bool IsRandomMapName(std::string_view name);
// The difficulty a RandomMapName names; 0 for any other name.
int RandomMapDifficulty(std::string_view name);

// What the preview calls a random map, which carries no name of its own.
inline constexpr const char* kRandomMapTitle = "Zufallskarte";

// The names of names to remove so that the newest `kept` random maps remain;
// names of anything else are never among them.
std::vector<std::string> RandomMapsToRemove(std::vector<std::string> names, size_t kept);

// kolvane-map generate --seed SEED --difficulty D OUT.
std::vector<std::string> GenerateArgv(const std::string& toolPath, uint64_t seed, int difficulty,
                                      const std::string& outPath);

// Where the level tool may be for a helper at helperPath, in order: beside
// it (the build tree), in <prefix>/<bindir> when the helper lies in
// <prefix>/<libexecDir>/kolvane (an installed or moved tree), then in the
// bin folder compiled in. Each candidate once.
std::vector<std::string> MapToolCandidates(const std::string& helperPath,
                                           const std::string& relativeLibexec,
                                           const std::string& relativeBindir,
                                           const std::string& fullBindir);

// The first candidate of MapToolCandidates for this process that can be
// run; empty when none can.
std::string FindMapTool();

// dataFolder/zufall, made with mode 0700 where missing, as is every folder
// on the way there;
// empty with the reason when it cannot be had.
std::string RandomMapsFolderIn(const std::string& dataFolder, std::string& error);

// Removes what RandomMapsToRemove names from folder. Never follows a link.
void PruneRandomMaps(const std::string& folder, size_t kept);

// A seed from the system's random source (the clock where there is none).
uint64_t FreshSeed();

// Starts the level tool without a shell: stdout to /dev/null, stderr the
// helper's, the helper's environment. -1 with the reason on failure.
pid_t StartMapTool(const std::vector<std::string>& argv, std::string& error);

}  // namespace kolvane
