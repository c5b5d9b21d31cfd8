/*
 * Turns the command's arguments into a level file that has been played through before it is
 * written. The arguments are parsed into one struct, OUT is checked, and GenerateLevel searches
 * for a map. The result is then played from an in-memory file, and the outcome is compared with
 * the solver's figures. OUT is written only after the two agree, so every earlier failure returns
 * before the write. Error text travels through one string, which each step fills and Fail prints
 * along with the exit code.
 */
#include "tools/kolvane-map/generate_command.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/codes.h"
#include "level/level_file.h"
#include "platform/c_handle.h"
#include "platform/files/atomic_file.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/map_tool.h"
#include "tools/kolvane-map/safe_files.h"

namespace kolvane {

// The range 1..5 is spelled out here, while ParseArgs tests kEasiestDifficulty and
// kHardestDifficulty, so a change to those constants needs a change here too.
const char* const kGenerateHelp =
    "usage: kolvane-map generate --seed N --difficulty 1..5 [--text] OUT\n"
    "\n"
    "Makes a new level from the seed N (0 to 18446744073709551615) at the given\n"
    "difficulty, 1 a first game, 5 the hardest, and writes the level file OUT,\n"
    "or with --text its text form. The same seed and difficulty give the same\n"
    "bytes. The level is checked as 'check' does: its fastest win is played\n"
    "with the game's rules, and its measures lie in the difficulty's band.\n"
    "Prints the same figures as check. Exit 0; 1 when no map of the seed fits;\n"
    "2 on a bad argument or when OUT or standard output cannot be written; 3\n"
    "when the game does not confirm the win.\n";

namespace {

struct GenerateArgs {
  uint64_t seed = 0;
  int difficulty = 0;
  bool text = false;
  std::string out;
};

// std::from_chars stops at the first character that doesn't fit, so ptr must reach the end: "12x"
// parses 12 and is still refused. Leading spaces, a plus sign and numbers too large for the type
// fail as well, and so does a minus sign for the unsigned seed.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseArgs(const std::vector<std::string>& args, GenerateArgs& parsed) {
  // Presence is tracked apart from the values because 0 is a valid seed and can't stand for "not
  // given".
  bool seed = false, difficulty = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option in last place has no value, so it falls through to the "-" test below and is
    // refused. When an option is repeated, the last value counts.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], parsed.seed)) return false;
      seed = true;
    } else if (arg == "--difficulty" && hasValue) {
      if (!ParseNumber(args[++i], parsed.difficulty) || parsed.difficulty < kEasiestDifficulty ||
          parsed.difficulty > kHardestDifficulty)
        return false;
      difficulty = true;
    } else if (arg == "--text") {
      // A second plain argument is refused, as is an OUT that begins with "-"; "./-name" gets such
      // a file through.
      parsed.text = true;
    } else if (arg.starts_with("-") || !parsed.out.empty()) {
      return false;
    } else {
      parsed.out = arg;
    }
  }
  return seed && difficulty && !parsed.out.empty();
}

// Plays the level with the game's loader and rules from a file that lives
// in memory only (memfd) and is reached by its /proc/self/fd name: no
// temporary folder is needed, none can be missing or full, and nothing is
// left behind whatever ends the tool.
PlayResult PlayGenerated(const GeneratedLevel& generated, std::string& error) {
  // The path built below names this descriptor by number, so scratch has to stay open until
  // PlayLayout returns.
  const FileDescriptor scratch(::memfd_create("kolvane-generated-level", MFD_CLOEXEC));
  if (!scratch.valid())
    return error = std::string("cannot make a scratch file: ") + std::strerror(errno), PlayResult{};
  const std::vector<uint8_t> bytes = LevelFileBytes(generated.level);
  if (!WriteAllBytes(scratch.get(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                     error))
    return error = "cannot write a scratch file: " + error, PlayResult{};
  const std::string path = "/proc/self/fd/" + std::to_string(scratch.get());
  // Without /proc the game's loader would read nothing and the check would
  // fail for the wrong reason.
  if (::access(path.c_str(), R_OK) != 0)
    return error = "cannot read a scratch file through " + path + " (is /proc mounted?)",
           PlayResult{};
  return PlayLayout(path, generated.measures.solution.layout);
}

int Fail(std::ostream& err, const std::string& message, int code) {
  err << "kolvane-map: " << message << "\n";
  return code;
}

}  // namespace

int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  GenerateArgs parsed;
  if (!ParseArgs(args, parsed))
    return err << "kolvane-map: wrong arguments\n\n" << kGenerateHelp, kToolFailed;
  std::string error;
  // A refused OUT is told at once, before the search.
  if (!CheckOutput(parsed.out, {}, error)) return Fail(err, error, kToolFailed);
  const GeneratedLevel generated = GenerateLevel(parsed.seed, parsed.difficulty);
  if (!generated.found)
    return Fail(err,
                "no level of difficulty " + std::to_string(parsed.difficulty) + " found for seed " +
                    std::to_string(parsed.seed),
                kToolNotWinnable);
  const PlayResult played = PlayGenerated(generated, error);
  const Solution& solution = generated.measures.solution;
  // This test must precede the comparison: a scratch file failure returns a default PlayResult,
  // whose laid is false, and would otherwise be reported as an internal error.
  if (!error.empty()) return Fail(err, error, kToolFailed);
  // Winning alone isn't enough: seconds and health must equal the solver's, so any difference
  // between its model and the game's rules shows up here.
  if (!played.laid || played.outcome != kWon || played.seconds != solution.seconds ||
      played.health != solution.health)
    return Fail(err, "internal error: the game did not confirm the generated level's win",
                kToolInternal);
  const std::string text = "# Generated with seed " + std::to_string(parsed.seed) +
                           ", difficulty " + std::to_string(parsed.difficulty) + "\n" +
                           FormatLevelText(generated.level);
  const bool written =
      parsed.text ? WriteOutputBytes(parsed.out, {}, std::string_view(text), error)
                  : WriteOutputBytes(parsed.out, {}, LevelFileBytes(generated.level), error);
  if (!written) return Fail(err, error, kToolFailed);
  out << "winnable: " << solution.seconds << " s, health " << solution.health << "\n";
  PrintMeasures(generated.measures, out);
  return kToolOk;
}

}  // namespace kolvane
