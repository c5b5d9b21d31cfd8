/*
 * Turns a command line into one call of a Run function, which reads its input, does its work and
 * returns the exit code. Results go to out, while warnings and errors go to err, so a script can
 * read the one without the other. The commands here that take a level file pass through
 * LoadLevelInput, which fills the game state, the name section and the file's identity. That
 * identity goes on to CheckOutput and WriteOutputBytes, which use it to refuse an output that is
 * the input under another name. A failed step ends the command at once with its message.
 */
#include "tools/kolvane-map/map_tool.h"

#include <filesystem>
#include <sstream>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "platform/image/image_writer.h"
#include "tools/kolvane-map/generate.h"
#include "tools/kolvane-map/generate_command.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/level_measures.h"
#include "tools/kolvane-map/level_preview.h"
#include "tools/kolvane-map/level_solver.h"
#include "tools/kolvane-map/safe_files.h"

namespace kolvane {

namespace {

constexpr const char* kToolHelp =
    "usage: kolvane-map COMMAND ARGS...\n"
    "\n"
    "Makes and checks the game's level files.\n"
    "\n"
    "commands:\n"
    "  text FILE.map                    print the level in its text form\n"
    "  build IN.txt OUT.map             write the level file from the text form\n"
    "  check FILE.map                   find the fastest win and its arrows\n"
    "  preview FILE.map OUT.png [--solution]\n"
    "                                   draw the level as the game does\n"
    "  generate --seed N --difficulty 1..5 [--text] OUT\n"
    "                                   make a new level of that difficulty\n"
    "\n"
    "kolvane-map COMMAND --help tells more about a command.\n";

// The sizes in these help texts are typed by hand, while LoadLevelInput compares with
// kLevelFileBytes, so a change of the level format has to be made in both places.
constexpr const char* kTextHelp =
    "usage: kolvane-map text FILE.map\n"
    "\n"
    "Reads FILE.map as the game does and prints its text form: the 'name'\n"
    "line when the file carries a name, a 'time N' line\n"
    "and 17 rows of 17 fields, row 0 first. Fields: . grass, f forest, ~ water,\n"
    "K/k cannon on grass/forest, F fort, S/s start on grass/forest, and\n"
    "{terrain,object} for any other combination. Warns when FILE does not have\n"
    "2,316 bytes. Exit 2 if FILE cannot be read or is a level text.\n";

constexpr const char* kBuildHelp =
    "usage: kolvane-map build IN.txt OUT.map\n"
    "\n"
    "Writes the 2,316-byte level file OUT.map from the text form in IN.txt\n"
    "('#' starts a comment; 'name N' names the level, written after its\n"
    "2,316 bytes). On a mistake prints FILE:LINE:COLUMN: message,\n"
    "leaves OUT.map as it was and exits with 2. OUT.map must be a new name or a\n"
    "writable regular file other than IN.txt; it is replaced whole, keeping its\n"
    "permissions, or not at all. Warns about a time limit of 0 or less.\n";

// The order of lines described here is the order in which RunCheck writes them; scripts may rely
// on it, so the two change together.
constexpr const char* kCheckHelp =
    "usage: kolvane-map check FILE.map\n"
    "\n"
    "Finds the fastest win with one arrow per field, checks it by playing the\n"
    "level with the game's own rules, and prints\n"
    "  winnable: N s, health H\n"
    "  routes R, trap T %, slack S s, best health B, forced F, turns U, effort E\n"
    "  difficulty D\n"
    "(N seconds from unpausing, H health left; R routes that win in time; T\n"
    "percent of the routes in time that die to fire; S seconds left at the\n"
    "fastest win; B the most health a win keeps; F fields every win passes; U\n"
    "the fewest turns and E the fewest arrows of a win; D the band 1..5 of T;\n"
    "'≥' where a count stopped at its cap, 'trap ?' when it cannot be told),\n"
    "then the level's text form with the arrows drawn in beside it as ^ > v <;\n"
    "exit 0. Warns when the Start, the Fort or the route lies under the status\n"
    "panel. Otherwise prints\n"
    "  not winnable: REASON\n"
    "with REASON one of: no Start, no Fort, no route, every route fatal,\n"
    "time too short, and the 'name' line when the level has a name; exit 1.\n"
    "Exit 2 if FILE cannot be read or is a level text.\n"
    "Exit 3 if playing the solution with the game's rules does not win as the\n"
    "solver said (a fault of the tool; please report it).\n";

constexpr const char* kPreviewHelp =
    "usage: kolvane-map preview FILE.map OUT.png [--solution]\n"
    "\n"
    "Draws the whole 850 x 850 map with the game's pictures into OUT.png,\n"
    "with the convoy on its start. --solution also draws the arrows of the\n"
    "fastest win. The pictures are found as the game finds them: gfx/ in the\n"
    "working folder, then in the installed game's data folder; exit 2 when\n"
    "they are missing. OUT.png is written as build writes OUT.map.\n";

// Looks at every argument, not just the first, so 'build a.txt b.map --help' prints the help and
// writes nothing. A file named -h therefore has to be given as ./-h.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

// Every message of the tool starts with its name, so that it stands out
// from the game's ("kolvane: ...") and in scripts that run several tools.
int Fail(std::ostream& err, const std::string& message) {
  err << "kolvane-map: " << message << "\n";
  return kToolFailed;
}

// A warning does not touch the exit code: the caller carries on and may still return kToolOk.
void Warn(std::ostream& err, const std::string& message) {
  err << "kolvane-map: warning: " << message << "\n";
}

// Help that was not asked for goes to err with exit 2; the same text asked for with --help goes to
// out with exit 0.
int Usage(std::ostream& err, const char* help) {
  err << "kolvane-map: wrong arguments\n\n" << help;
  return kToolFailed;
}

// A level text given where a level file belongs: text has no NUL byte,
// while every level file has (the high bytes of its field integers), and it
// begins like the text form, with a comment, the time line or the name line.
bool LooksLikeLevelText(const std::string& content) {
  if (content.find('\0') != std::string::npos) return false;
  // A byte order mark at the front is skipped first, otherwise it would hide the '#' or the
  // keyword behind it.
  const size_t start = content.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  const size_t first = content.find_first_not_of(" \t\r\n", start);
  // An empty or blank file gives npos here and is not taken for a text; the test also guards
  // content[first]. 'name' needs its space, while 'time' matches by its four letters alone.
  return first != std::string::npos &&
         (content[first] == '#' || content.compare(first, 4, "time") == 0 ||
          content.compare(first, 5, "name ") == 0);
}

// Reads path with the game's own loader once it is known to be a regular
// file of a sane size and no level text, and decodes its name section;
// warns about a size the game would cut or pad with zeros, or bytes after
// the level that are no name section. False with the message in error.
bool LoadLevelInput(const std::string& path, GameState& state, InputFile& input, LevelInfo& info,
                    std::ostream& err, std::string& error) {
  std::string content, reason;
  // Fills input as well as content; the callers that write a file need input later for their
  // output check.
  if (!ReadInput(path, input, content, reason)) {
    error = path + ": cannot be read as a level file: " + reason;
    return false;
  }
  // Has to come before the loader: a wrong size alone brings no more than the warning below, so it
  // would not stop a text from being taken for a level.
  if (LooksLikeLevelText(content)) {
    error =
        path + ": this is a level text; build it first (kolvane-map build " + path + " OUT.map)";
    return false;
  }
  if (!LoadLevelFile(path, state, error)) return false;
  // The name section is decoded from the bytes read above, while the loader is given just the path
  // and fills state.
  info = LevelInfoFromFile({content.begin(), content.end()});
  // The expected size is the fixed part plus the name section encoded anew from info. A file
  // without a section must have exactly 2,316 bytes; one of 2,320 whose last 4 bytes decode to
  // nothing gets the warning but is still used.
  if (input.size != static_cast<uintmax_t>(kLevelFileBytes) + LevelInfoBytes(info).size())
    Warn(err, path + " has " + std::to_string(input.size) + " bytes, a level file has " +
                  std::to_string(kLevelFileBytes) + (info.name.empty() ? "" : " and its name"));
  return true;
}

int RunText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, kTextHelp);
  GameState state;
  InputFile input;
  std::string error;
  LevelInfo info;
  if (!LoadLevelInput(args[0], state, input, info, err, error)) return Fail(err, error);
  // Time and map come from the loaded game state, so the text shows what the game would play, not
  // the raw bytes of the file.
  out << FormatLevelText(LevelData{state.timeLeft, state.map, info});
  return kToolOk;
}

// The band the level measures, written beside its name so that the file
// dialog can show it without solving the level; 0 when it cannot be won.
int MeasuredDifficulty(const LevelData& level) {
  // Measures the parsed level in memory, since build has not written OUT.map yet.
  GameState state;
  StartLevel(level, state);
  return DifficultyOf(MeasureLevel(state));
}

int RunBuild(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) return Usage(err, kBuildHelp);
  std::string text, error;
  InputFile input;
  if (!ReadInput(args[0], input, text, error))
    return Fail(err, args[0] + ": cannot be read as a level text: " + error);
  // Asked before parsing and solving, so that a bad OUT.map is refused without the wait.
  // WriteOutputBytes asks again, because the file may have changed meanwhile.
  if (!CheckOutput(args[1], {input}, error)) return Fail(err, error);
  LevelData level;
  // Only the file name without its folders is handed over for the messages, so maps/a.txt is
  // reported as a.txt.
  if (!ParseLevelText(text, std::filesystem::path(args[0]).filename().string(), level, error))
    return Fail(err, error);
  // Replaces whatever difficulty the parsed level held, and must stand before LevelFileBytes turns
  // the level into bytes.
  level.info.difficulty = MeasuredDifficulty(level);
  // Such a level is still written, and the exit code stays 0.
  if (level.timeLimit <= 0)
    Warn(err, args[0] + ": time " + std::to_string(level.timeLimit) +
                  ": the game is lost on the first frame of play");
  if (!WriteOutputBytes(args[1], {input}, LevelFileBytes(level), error)) return Fail(err, error);
  return kToolOk;
}

int CountObjects(const MapGrid& map, Object object) {
  int count = 0;
  // The comparison counts as 1 or 0, so the sum is the number of matching fields.
  for (const MapCell& cell : map.cells) count += cell.object == object;
  return count;
}

// Things the game accepts but a level maker probably did not mean.
void WarnAboutOddities(const GameState& state, std::ostream& err) {
  if (CountObjects(state.map, kStart) > 1)
    Warn(err, "several Start fields; the convoy starts on the last, (" +
                  std::to_string(state.convoyX) + ", " + std::to_string(state.convoyY) + ")");
  if (CountObjects(state.map, kFort) > 1) Warn(err, "several Fort fields");
}

// The level and, beside it, the same map with the solution's arrows drawn
// in, so that an arrow never hides the terrain or the Start under it.
std::string SolutionMap(const GameState& state, const MapGrid& layout) {
  // Both texts are made with an empty LevelInfo, so neither has a name line and their lines pair
  // up one to one; RunCheck prints the name itself.
  std::istringstream plain(FormatLevelText(LevelData{state.timeLeft, state.map, {}}));
  std::istringstream arrows(FormatLevelText(LevelData{state.timeLeft, layout, {}}, true));
  std::string result, left, right;
  // The first line, the time, is the same in both texts and is written once, from the left one.
  // The right one still has to be read to keep the two in step.
  if (std::getline(plain, left) && std::getline(arrows, right)) result += left + "\n";
  while (std::getline(plain, left) && std::getline(arrows, right))
    result += left + "    " + right + "\n";
  return result;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, kCheckHelp);
  GameState state;
  InputFile input;
  std::string error;
  LevelInfo info;
  if (!LoadLevelInput(args[0], state, input, info, err, error)) return Fail(err, error);
  WarnAboutOddities(state, err);
  // Solves the level once; the solution, the printed measures and the difficulty below all come
  // from this result.
  const LevelMeasures measures = MeasureLevel(state);
  WarnAboutStatusPanel(measures, err);
  const Solution& solution = measures.solution;
  if (!solution.winnable) {
    out << "not winnable: " << solution.reason << "\n";
    if (!info.name.empty()) out << "name " << info.name << "\n";
    return kToolNotWinnable;
  }
  // The replay starts from the file's path and the solver's layout, not from the state the solver
  // worked on, so it is an independent check.
  const PlayResult played = PlayLayout(args[0], solution.layout);
  // A win alone is not enough: if the solver said 40 s and the game wins after 41 s, that is exit
  // 3 too. Nothing has gone to out by then, so no unconfirmed result is printed.
  if (!played.laid || played.outcome != kWon || played.seconds != solution.seconds ||
      played.health != solution.health) {
    err << "kolvane-map: internal error: the solver found a win in " << solution.seconds
        << " s with health " << solution.health << ", but the game gave outcome "
        << int{CodeByte(played.outcome)} << " after " << played.seconds << " s with health "
        << played.health << " " << played.problem << "\n";
    return kToolInternal;
  }
  out << "winnable: " << played.seconds << " s, health " << played.health << "\n";
  PrintMeasures(measures, out);
  const int difficulty = DifficultyOf(measures);
  out << "difficulty " << difficulty << "\n";
  // A file with neither a name nor a stored difficulty stays quiet, as it never claimed a band. A
  // stored 2 against a measured 3 warns, and so does a stored 0 in a named level.
  if (info.difficulty != difficulty && (info.difficulty != 0 || !info.name.empty()))
    Warn(err, "the file says difficulty " + std::to_string(info.difficulty) +
                  ", the level measures " + std::to_string(difficulty) + "; build it again");
  // The map part is the level's text form, its name line included.
  if (!info.name.empty()) out << "name " << info.name << "\n";
  out << SolutionMap(state, solution.layout);
  return kToolOk;
}

int RunPreview(const std::vector<std::string>& args, std::ostream& err) {
  // The option counts only as the third argument; put before the file names, it leads to the usage
  // message.
  const bool withSolution = args.size() == 3 && args[2] == "--solution";
  if (args.size() != 2 && !withSolution) return Usage(err, kPreviewHelp);
  GameState state;
  InputFile input;
  std::string error;
  LevelInfo info;
  // The order matters: LoadLevelInput fills input, which CheckOutput then compares with the
  // output. Either one leaves its message in error.
  if (!LoadLevelInput(args[0], state, input, info, err, error) ||
      !CheckOutput(args[1], {input}, error))
    return Fail(err, error);
  MapGrid arrows = state.map;
  if (withSolution) {
    const Solution solution = SolveLevel(state);
    // Just a warning: the picture is still drawn and written, with exit 0.
    if (!solution.winnable) Warn(err, "not winnable: " + solution.reason);
    arrows = solution.layout;
  }
  std::vector<std::string> failed;
  const PixelBuffer picture = RenderLevelPreview(args[0], arrows, &failed);
  // One missing picture is enough to stop before anything is written. The message names the first
  // and counts the others: three failures give the first name and 'and 2 more'.
  if (!failed.empty())
    return Fail(
        err, "cannot load the game's pictures (" + failed.front() +
                 (failed.size() > 1 ? ", and " + std::to_string(failed.size() - 1) + " more" : "") +
                 "); run it from the game's folder, where gfx/ lies, or install the game");
  const std::vector<uint8_t> png = PngBytes(picture);
  if (png.empty()) return Fail(err, args[1] + ": the picture could not be encoded");
  if (!WriteOutputBytes(args[1], {input}, png, error)) return Fail(err, error);
  return kToolOk;
}

}  // namespace

int RunMapTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, kToolHelp);
  const std::string& command = args[0];
  // args is known not to be empty here, so begin() + 1 is valid; for a lone command rest is empty
  // and the command's own count check answers.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // The comma operator writes the help and then yields kToolOk as the return value; the branches
  // below do the same.
  if (command == "--help" || command == "-h" || command == "help") return out << kToolHelp, kToolOk;
  if (command == "text")
    return WantsHelp(rest) ? (out << kTextHelp, kToolOk) : RunText(rest, out, err);
  if (command == "build")
    return WantsHelp(rest) ? (out << kBuildHelp, kToolOk) : RunBuild(rest, err);
  if (command == "check")
    return WantsHelp(rest) ? (out << kCheckHelp, kToolOk) : RunCheck(rest, out, err);
  if (command == "preview")
    return WantsHelp(rest) ? (out << kPreviewHelp, kToolOk) : RunPreview(rest, err);
  if (command == "generate")
    return WantsHelp(rest) ? (out << kGenerateHelp, kToolOk) : RunGenerate(rest, out, err);
  err << "kolvane-map: unknown command '" << command << "'\n\n" << kToolHelp;
  return kToolFailed;
}

}  // namespace kolvane
