#include "render/status_panel.h"

#include <mutex>

#include "assets/catalogue.h"
#include "assets/menu_texts.h"
#include "core/codes.h"

namespace kolvane {

namespace {

constexpr int kTimeX = 40, kTimeY = 455;
constexpr Colour kTimeColour = Rgb(200, 40, 40);
constexpr int kIconX = 20, kIconY = 490, kIconWidth = 150, kIconHeight = 78;
constexpr int kBarFrameX = 19, kBarFrameY = 569, kBarFrameWidth = 152, kBarFrameHeight = 17;
constexpr int kBarX = 20, kBarY = 570, kBarHeight = 15, kBarPerHealth = 50;
constexpr int kPauseX = 300, kPauseY = 400;
constexpr Colour kPauseColour = Rgb(160, 10, 10);
// The level's name under "PAUSE": every game starts paused, so the player
// reads it before the first move; on a dark box, as the map behind varies.
constexpr int kLevelNameX = 300, kLevelNameY = 452;
constexpr Colour kLevelNameColour = Rgb(230, 220, 190);
constexpr Colour kBannerFrame = Rgb(160, 160, 160);
constexpr Colour kBannerInside = Rgb(10, 10, 10);
constexpr Colour kResultColour = Rgb(200, 40, 40);
// The reason sits close under the 40-point word, in the small font, so the
// rest of the box stays free for what else the banner has to say.
constexpr int kReasonX = 200, kReasonY = 262;
constexpr Colour kReasonColour = Rgb(200, 200, 200);
constexpr int kKeysLineX = 200, kKeysLineY = 440;  // under the result text, left-aligned with it
constexpr Colour kKeysLineColour = Rgb(200, 200, 200);

// Health 3, 2, 1 fill green, yellow, red; any other value draws no fill.
bool HealthColour(int health, Colour& colour) {
  switch (health) {
    case 3:
      colour = Rgb(30, 160, 30);
      return true;
    case 2:
      colour = Rgb(200, 200, 0);
      return true;
    case 1:
      colour = Rgb(200, 30, 30);
      return true;
    default:
      return false;
  }
}

// The copy is made before the lock is released at the return. The caller must not hold clockLock
// already, since a std::mutex cannot be taken twice by one thread.
template <typename T>
T ReadLocked(GameState& s, const T& field) {
  std::lock_guard<std::mutex> lock(s.clockLock);
  return field;
}

}  // namespace

std::string TimeText(int32_t seconds) {
  return "Zeit: " + std::to_string(seconds) + "s";
}

void DrawTimeLeft(GameState& state, Canvas& canvas) {
  const int32_t seconds = ReadLocked(state, state.timeLeft);
  canvas.BeginDrawing(canvas.FrameTarget());
  // A level may give any time limit up to 2147483647 seconds, whose text is
  // wider than the panel: it is cut at the panel's edge, not drawn over the
  // playfield.
  canvas.ClipLabels(kStatusPanelX, kStatusPanelY, kStatusPanelWidth, kStatusPanelHeight);
  canvas.UseFont(kTextFont);
  canvas.SetDrawMode(kDrawTransparent);
  canvas.DrawLabel(kTimeX, kTimeY, TimeText(seconds), kTimeColour);
  canvas.EndDrawing();
}

void DrawStatusPanel(GameState& state, Canvas& canvas) {
  canvas.BlitSprite(kPanelSprite, kStatusPanelX, kStatusPanelY);
  DrawTimeLeft(state, canvas);
  canvas.BeginQuads();
  canvas.SetQuadFiltering(true);
  canvas.ResizeQuad(kConvoyIconQuad, kIconWidth, kIconHeight);
  canvas.DrawQuad(kConvoyIconQuad, kIconX, kIconY, 255);
  canvas.SetQuadFiltering(false);
  canvas.EndQuads();
  const int health = ReadLocked(state, state.health);
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.FillBox(kBarFrameX, kBarFrameY, kBarFrameWidth, kBarFrameHeight, kBlack);
  Colour fill;
  if (HealthColour(health, fill))
    canvas.FillBox(kBarX, kBarY, health * kBarPerHealth, kBarHeight, fill);
  canvas.EndDrawing();
}

void DrawPauseBanner(const GameState& state, Canvas& canvas) {
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.UseFont(kBannerFont);
  canvas.SetDrawMode(kDrawTransparent);
  canvas.DrawLabel(kPauseX, kPauseY, "PAUSE", kPauseColour);
  if (!state.levelName.empty()) {
    canvas.UseFont(kTextFont);
    canvas.SetDrawMode(kDrawFilled);
    canvas.DrawLabel(kLevelNameX, kLevelNameY, state.levelName, kLevelNameColour, kBannerInside);
  }
  canvas.EndDrawing();
}

const char* LossReasonText(int health) {
  return health <= 0 ? "Der Konvoi wurde zerstört." : "Die Zeit ist abgelaufen.";
}

void DrawResultBanner(GameState& state, Canvas& canvas, Outcome outcome) {
  const int health = ReadLocked(state, state.health);
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.FillBox(100, 100, 600, 400, kBannerFrame);
  canvas.FillBox(105, 105, 590, 390, kBannerInside);
  canvas.UseFont(kBannerFont);
  canvas.DrawLabel(200, 200, outcome == kWon ? "Gewonnen!" : "Verloren!", kResultColour,
                   kBannerInside);
  if (outcome == kLost) {
    canvas.UseFont(kTextFont);
    canvas.DrawLabel(kReasonX, kReasonY, LossReasonText(health), kReasonColour, kBannerInside);
  }
  canvas.UseFont(kTextFont);
  canvas.DrawLabel(kKeysLineX, kKeysLineY, kResultKeysLine, kKeysLineColour, kBannerInside);
  canvas.EndDrawing();
}

}  // namespace kolvane
