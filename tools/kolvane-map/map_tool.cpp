#include "tools/kolvane-map/map_tool.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codes.h"
#include "level/level_file.h"
#include "level/level_loader.h"
#include "level/level_text.h"
#include "tools/kolvane-map/generate_command.h"
#include "tools/kolvane-map/layout_play.h"
#include "tools/kolvane-map/level_measures.h"
#include "tools/kolvane-map/level_preview.h"
#include "tools/kolvane-map/level_solver.h"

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

constexpr const char* kTextHelp =
    "usage: kolvane-map text FILE.map\n"
    "\n"
    "Reads FILE.map as the game does and prints its text form: a 'time N' line\n"
    "and 17 rows of 17 fields, row 0 first. Fields: . grass, f forest, ~ water,\n"
    "K/k cannon on grass/forest, F fort, S/s start on grass/forest, and\n"
    "{terrain,object} for any other combination. Exit 2 if FILE cannot be read.\n";

constexpr const char* kBuildHelp =
    "usage: kolvane-map build IN.txt OUT.map\n"
    "\n"
    "Writes the 2,316-byte level file OUT.map from the text form in IN.txt\n"
    "('#' starts a comment). On a mistake prints FILE:LINE:COLUMN: message,\n"
    "leaves OUT.map as it was and exits with 2.\n";

constexpr const char* kCheckHelp =
    "usage: kolvane-map check FILE.map\n"
    "\n"
    "Finds the fastest win with one arrow per field, checks it by playing the\n"
    "level with the game's own rules, and prints\n"
    "  winnable: N s, health H\n"
    "  spare P %, arrows A, clicks C, wrong ways W\n"
    "(N seconds from unpausing, H health left; the time limit P percent over\n"
    "N; A arrows laid with C left clicks; W tempting turns off the route that\n"
    "can no longer win) and the level with the arrows drawn in as ^ > v <;\n"
    "exit 0. Warns when the Start, the Fort or the route lies under the status\n"
    "panel. Otherwise prints one line\n"
    "  not winnable: REASON\n"
    "with REASON one of: no Start, no Fort, no route, every route fatal,\n"
    "time too short; exit 1. Exit 2 if FILE cannot be read.\n";

constexpr const char* kPreviewHelp =
    "usage: kolvane-map preview FILE.map OUT.png [--solution]\n"
    "\n"
    "Draws the whole 850 x 850 map with the game's pictures into OUT.png,\n"
    "with the convoy on its start. --solution also draws the arrows of the\n"
    "fastest win. Run it from the game's folder, where gfx/ lies.\n";

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") return true;
  return false;
}

int Usage(std::ostream& err, const char* help) {
  err << help;
  return kToolFailed;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  if (std::filesystem::is_directory(path)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

int RunText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, kTextHelp);
  LevelData level;
  std::string error;
  if (!ReadLevelFile(args[0], level, error)) return err << error << "\n", kToolFailed;
  out << FormatLevelText(level);
  return kToolOk;
}

int RunBuild(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) return Usage(err, kBuildHelp);
  std::string text, error;
  LevelData level;
  if (!ReadTextFile(args[0], text, error) ||
      !ParseLevelText(text, std::filesystem::path(args[0]).filename().string(), level, error) ||
      !WriteLevelFile(args[1], level, error)) {
    err << error << "\n";
    return kToolFailed;
  }
  return kToolOk;
}

int CountObjects(const MapGrid& map, int8_t object) {
  int count = 0;
  for (const MapCell& cell : map.cells) count += cell.object == object;
  return count;
}

// Things the game accepts but a level maker probably did not mean.
void WarnAboutOddities(const std::string& path, const GameState& state, std::ostream& err) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size != static_cast<uintmax_t>(kLevelFileBytes))
    err << "warning: " << path << " has " << size << " bytes, a level file has " << kLevelFileBytes
        << "\n";
  if (CountObjects(state.map, kStart) > 1)
    err << "warning: several Start fields; the convoy starts on the last, (" << state.convoyX
        << ", " << state.convoyY << ")\n";
  if (CountObjects(state.map, kFort) > 1) err << "warning: several Fort fields\n";
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) return Usage(err, kCheckHelp);
  GameState state;
  std::string error;
  if (!LoadLevelFile(args[0], state, error)) return err << error << "\n", kToolFailed;
  WarnAboutOddities(args[0], state, err);
  const LevelMeasures measures = MeasureLevel(state);
  WarnAboutStatusPanel(measures, err);
  const Solution& solution = measures.solution;
  if (!solution.winnable) {
    out << "not winnable: " << solution.reason << "\n";
    return kToolNotWinnable;
  }
  const PlayResult played = PlayLayout(args[0], solution.layout);
  if (!played.laid || played.outcome != kWon || played.seconds != solution.seconds ||
      played.health != solution.health) {
    err << "internal error: the solver found a win in " << solution.seconds << " s with health "
        << solution.health << ", but the game gave outcome " << int{played.outcome} << " after "
        << played.seconds << " s with health " << played.health << " " << played.problem << "\n";
    return kToolInternal;
  }
  out << "winnable: " << played.seconds << " s, health " << played.health << "\n";
  PrintMeasures(measures, out);
  out << FormatLevelText(LevelData{state.timeLeft, solution.layout}, true);
  return kToolOk;
}

int RunPreview(const std::vector<std::string>& args, std::ostream& err) {
  const bool withSolution = args.size() == 3 && args[2] == "--solution";
  if (args.size() != 2 && !withSolution) return Usage(err, kPreviewHelp);
  GameState state;
  std::string error;
  if (!LoadLevelFile(args[0], state, error)) return err << error << "\n", kToolFailed;
  MapGrid arrows = state.map;
  if (withSolution) {
    const Solution solution = SolveLevel(state);
    if (!solution.winnable) err << "warning: not winnable: " << solution.reason << "\n";
    arrows = solution.layout;
  }
  if (!WriteLevelPreview(args[0], arrows, args[1], error)) {
    err << error << "\n";
    return kToolFailed;
  }
  return kToolOk;
}

}  // namespace

int RunMapTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return Usage(err, kToolHelp);
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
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
