// The dialog's pane on a real X server with a window manager, at 96 and 192
// dpi: the level under the selection drawn as a map in the game's colours
// with its name beside it, read back from the screen; nothing for a file
// that is no level; and Zufallskarte, which writes a new level into the
// player's data folder, answers with its path and leaves the rest of HOME
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog/dialog_launch.h"
#include "platform/dialog/level_preview_model.h"
#include "platform/dialog/random_maps.h"
#include "platform/host/dialog_process.h"
#include "progress/progress.h"
#include "tests/e2e/desktop_rig.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/session_test.h"

namespace kolvane::e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr int kScreenW = 2048, kScreenH = 1536;
// A pixel of the map may differ by this much from its colour per channel (the
// X server keeps 8 bits; cairo's solid fills are exact, this is a margin).
constexpr int kColourSlack = 2;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The pane's parts as the helper's report names them, and its labels.
struct PaneReport {
  std::map<std::string, Rect> widgets;
  std::vector<std::string> labels;
  bool Has(const std::string& label) const {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  }
};

std::optional<PaneReport> ReadReport(const std::string& path) {
  const std::string text = ReadFile(path);
  if (text.size() < 4 || text.substr(text.size() - 4) != "end\n") return std::nullopt;
  PaneReport report;
  size_t begin = 0;
  for (size_t newline; (newline = text.find('\n', begin)) != std::string::npos;
       begin = newline + 1) {
    const std::string line = text.substr(begin, newline - begin);
    if (line.rfind("label ", 0) == 0) report.labels.push_back(line.substr(6));
    if (line.rfind("widget ", 0) != 0) continue;
    char name[64] = {};
    Rect r;
    if (std::sscanf(line.c_str(), "widget %63s %d %d %d %d", name, &r.x, &r.y, &r.w, &r.h) == 5)
      report.widgets[name] = r;
  }
  return report;
}

bool Near(const Rgb8& seen, PreviewColour wanted) {
  return std::abs(seen.r - wanted.r) <= kColourSlack &&
         std::abs(seen.g - wanted.g) <= kColourSlack && std::abs(seen.b - wanted.b) <= kColourSlack;
}

struct PaneDesktop {
  const char* name;
  int dpi;
  WindowManager manager;
  friend void PrintTo(const PaneDesktop& d, std::ostream* out) { *out << d.name; }
};

class DialogPane : public ::testing::TestWithParam<PaneDesktop> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<RigXServer>(kScreenW, kScreenH, GetParam().dpi, temp_.File("x.log"));
    ASSERT_TRUE(server_->Running()) << ReadFile(temp_.File("x.log"));
    display_ = server_->display();
    ASSERT_TRUE(LoadXResources(display_, "Xft.dpi:\t" + std::to_string(GetParam().dpi) + "\n"));
    std::string why;
    manager_ =
        StartWindowManager(GetParam().manager, {{"DISPLAY", display_}}, temp_.File("wm.log"), why);
    ASSERT_TRUE(GetParam().manager == WindowManager::kNone || manager_) << why;
    client_ = std::make_unique<XClient>(display_);
    // A player's HOME: something of another program in the data folder.
    fs::create_directories(home() + "/.local/share/andere");
    testing::WriteBytes(home() + "/.local/share/andere/liste.txt", {'a', '\n'});
  }

  void TearDown() override {
    if (helper_) helper_->Cancel(std::chrono::milliseconds(1000));
    if (HasFailure() && shot_)
      SaveArtifacts(std::string("DialogPane_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                    &*shot_, ReadFile(temp_.File("helper.log")));
  }

  std::string home() const { return temp_.File("home"); }

  // The helper as the game starts it, opened in levels/ on initialName.
  void OpenDialog(const std::string& folder, const std::string& initialName) {
    const fs::path root = temp_.path() / "private";
    for (const char* sub : {"", "data", "config", "cache", "state", "runtime"})
      fs::create_directories(root / sub);
    const OpenFileRequest request{
        "Level \xc3\xb6"
        "ffnen",
        initialName, "Maps (*.map)|*.map", 0, folder};
    // The sanitizers' options reach the helper as the game passes them on.
    std::map<std::string, std::string> gameEnv{{"HOME", home()}, {"LANG", "C.UTF-8"}};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) gameEnv[name] = value;
    DialogLaunch launch =
        BuildDialogLaunch(KOLVANE_DIALOG_BINARY, request,
                          DialogParent{WindowSystem::kX11, display_, 0}, gameEnv, root.string());
    launch.argv.insert(launch.argv.end(), {"--report-file", temp_.File("report")});
    helper_ = std::make_unique<DialogProcess>();
    std::string why;
    ASSERT_TRUE(helper_->Start(launch, why)) << why;
  }

  // Waits until the report shows what `done` wants.
  std::optional<PaneReport> WaitReport(const std::function<bool(const PaneReport&)>& done) {
    std::optional<PaneReport> report;
    WaitUntil(
        [&] {
          report = ReadReport(temp_.File("report"));
          return report && done(*report);
        },
        kStepSeconds, kPoll);
    return report && done(*report) ? report : std::nullopt;
  }

  std::optional<Screenshot> Screen() {
    shot_ = client_->Capture(RootWindowOf(display_), kScreenW, kScreenH);
    return shot_;
  }

  // Every field of the level drawn in its terrain's colour at its middle,
  // every object in its own there; how many fields are not.
  int WrongFields(const Screenshot& screen, const Rect& fields, const LevelPreview& level) {
    const int side = fields.w / kPreviewMapSize;
    int wrong = 0;
    for (int x = 0; x < kPreviewMapSize; ++x) {
      for (int y = 0; y < kPreviewMapSize; ++y) {
        const PreviewField& field = level.At(x, y);
        const PreviewColour wanted =
            field.object == kNoObject ? TerrainColour(field.terrain) : ObjectColour(field.object);
        wrong += !Near(screen.At(fields.x + x * side + side / 2, fields.y + y * side + side / 2),
                       wanted);
      }
    }
    return wrong;
  }

  testing::TempDir temp_;
  std::unique_ptr<RigXServer> server_;
  std::unique_ptr<Child> manager_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<DialogProcess> helper_;
  std::string display_;
  std::optional<Screenshot> shot_;
};

// The darkest pixels in a rectangle: the label's text on the pane's light
// background.
int DarkPixels(const Screenshot& screen, const Rect& r) {
  int dark = 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      const Rgb8 c = screen.At(x, y);
      dark += c.r + c.g + c.b < 3 * 100;
    }
  }
  return dark;
}

TEST_P(DialogPane, ShowsTheSelectedLevelsMapAndName) {
  const std::string levels = fs::absolute("levels").string();
  ASSERT_NO_FATAL_FAILURE(OpenDialog(levels, "level14.map"));
  const LevelPreview level =
      PreviewOfLevelFile(ReadPreviewBytes(levels + "/level14.map"), "level14.map", std::nullopt);
  ASSERT_TRUE(level.isLevel);
  EXPECT_NE(level.name, "level14") << "the level carries no name";
  const auto report = WaitReport([&level](const PaneReport& r) {
    return r.widgets.count("preview-fields") == 1 && r.widgets.count("preview-name") == 1 &&
           r.Has(level.name);
  });
  ASSERT_TRUE(report.has_value()) << ReadFile(temp_.File("report"));
  const Rect fields = report->widgets.at("preview-fields");
  EXPECT_EQ(fields.w % kPreviewMapSize, 0) << fields.w;
  // The map grows with the desktop's resolution, as the text does.
  EXPECT_GE(fields.w, kPreviewMapSize * 8 * GetParam().dpi / 96);
  int wrong = -1;
  WaitUntil(
      [&] {
        const auto screen = Screen();
        return screen && (wrong = WrongFields(*screen, fields, level)) == 0;
      },
      kStepSeconds, kPoll);
  EXPECT_EQ(wrong, 0) << "fields not in their colours, map at " << fields.x << ", " << fields.y;
  ASSERT_TRUE(shot_.has_value());
  // The name is drawn: text pixels across its label, and more of them for a
  // longer name than for none at all (the label's rectangle beside it).
  const Rect name = report->widgets.at("preview-name");
  EXPECT_GT(DarkPixels(*shot_, name), 20 * GetParam().dpi / 96)
      << "no name to be seen at " << name.x << ", " << name.y;
  // The details are one label of a line each.
  const std::string text = ReadFile(temp_.File("report"));
  const std::vector<std::string> lines = PreviewLines(level);
  std::string details = "label ";
  for (size_t i = 1; i < lines.size(); ++i) details += lines[i] + "\n";
  EXPECT_NE(text.find(details), std::string::npos) << text;
}

// A level won before shows its best result, read from the player's record,
// which the dialog leaves as it was.
TEST_P(DialogPane, ShowsHowWellALevelWasWon) {
  const std::string levels = fs::absolute("levels").string();
  const std::vector<uint8_t> bytes = ReadPreviewBytes(levels + "/level2.map");
  Progress progress;
  progress.won[LevelKey(std::string(bytes.begin(), bytes.end()))] = LevelResult{11, 2, false};
  const std::string data = home() + "/.local/share/kolvane";
  std::string error;
  ASSERT_TRUE(WriteProgress(data, progress, error)) << error;
  const std::string record = ReadFile(data + "/" + kProgressFileName);
  ASSERT_NO_FATAL_FAILURE(OpenDialog(levels, "level2.map"));
  const auto report = WaitReport([](const PaneReport& r) {
    return r.widgets.count("preview-fields") == 1 && r.widgets.count("preview-name") == 1;
  });
  ASSERT_TRUE(report.has_value()) << ReadFile(temp_.File("report"));
  EXPECT_NE(ReadFile(temp_.File("report")).find("Gewonnen: 11 s, Gesundheit 2\n"),
            std::string::npos)
      << ReadFile(temp_.File("report"));
  helper_->Cancel(std::chrono::milliseconds(1000));
  helper_.reset();
  EXPECT_EQ(ReadFile(data + "/" + kProgressFileName), record);
}

TEST_P(DialogPane, ShowsNoPreviewForAFileThatIsNoLevel) {
  const fs::path folder = temp_.path() / "karten";
  fs::create_directories(folder);
  testing::WriteBytes((folder / "notiz.map").string(), std::vector<uint8_t>(3000, 'x'));
  ASSERT_NO_FATAL_FAILURE(OpenDialog(folder.string(), "notiz.map"));
  // The report comes once the dialog is up; the pane's button is there, the
  // preview is not.
  const auto report =
      WaitReport([](const PaneReport& r) { return r.widgets.count("random-button") == 1; });
  ASSERT_TRUE(report.has_value()) << ReadFile(temp_.File("report"));
  EXPECT_EQ(report->widgets.count("preview-fields"), 0u);
  EXPECT_FALSE(report->Has("notiz"));
}

TEST_P(DialogPane, ZufallskarteOpensANewLevelKeptInTheDataFolder) {
  const HomeSnapshot before = Snapshot(home());
  ASSERT_NO_FATAL_FAILURE(OpenDialog(fs::absolute("levels").string(), "level1.map"));
  const auto report =
      WaitReport([](const PaneReport& r) { return r.widgets.count("random-button") == 1; });
  ASSERT_TRUE(report.has_value()) << ReadFile(temp_.File("report"));
  const Rect button = report->widgets.at("random-button");
  RunTool({"xdotool", "mousemove", "--sync", std::to_string(button.x + button.w / 2),
           std::to_string(button.y + button.h / 2), "click", "1"},
          {{"DISPLAY", display_}});
  Screen();
  bool done = false;
  WaitUntil([&] { return done = helper_->Poll(kPoll); }, kStepSeconds, kPoll);
  ASSERT_TRUE(done) << "the dialog did not answer";
  const DialogAnswer answer = DecodeDialogAnswer(helper_->answer(), helper_->Finish());
  helper_.reset();
  ASSERT_TRUE(answer.failure.empty()) << answer.failure;
  const fs::path made(answer.path);
  const fs::path zufall = fs::path(home()) / ".local/share/kolvane/zufall";
  EXPECT_EQ(made.parent_path(), zufall);
  const std::string name = made.filename().string();
  ASSERT_TRUE(IsRandomMapName(name)) << name;
  const std::vector<uint8_t> bytes = ReadPreviewBytes(made.string());
  EXPECT_TRUE(PreviewOf(bytes, name, "", 0, std::nullopt).isLevel) << name;

  // Its name makes it again, byte for byte: the difficulty (1, as the pane
  // starts) and the seed.
  const size_t seedAt = name.rfind("-s") + 2;
  const std::string seed = name.substr(seedAt, name.size() - seedAt - 4);
  EXPECT_NE(name.find("-d1-"), std::string::npos) << name;
  const std::string again = temp_.File("again.map");
  ASSERT_EQ(RunTool({KOLVANE_MAP_TOOL, "generate", "--seed", seed, "--difficulty", "1", again}, {}),
            0);
  EXPECT_EQ(testing::ReadBytes(again), bytes);

  // HOME as it was but for the new folders and the one map.
  ExpectHomeKept(before, Snapshot(home()), [&name](const std::string& entry) {
    return entry == ".local/share/kolvane" || entry == ".local/share/kolvane/zufall" ||
           entry == ".local/share/kolvane/zufall/" + name;
  });
}

INSTANTIATE_TEST_SUITE_P(Desktops, DialogPane,
                         ::testing::Values(PaneDesktop{"Openbox96", 96, WindowManager::kOpenbox},
                                           PaneDesktop{"Openbox192", 192, WindowManager::kOpenbox},
                                           PaneDesktop{"Bare120", 120, WindowManager::kNone}),
                         [](const ::testing::TestParamInfo<PaneDesktop>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kolvane::e2e
