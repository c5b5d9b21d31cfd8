#include "render/answers.h"

#include "assets/catalogue.h"
#include "platform/draw/frame_size.h"

namespace kolvane {

namespace {

constexpr int kMarkLine = 3;          // the mark's frame, inside the field
constexpr int kHintArrowAlpha = 170;  // the convoy shows through on its own field
constexpr Colour kTextBackground = Rgb(10, 10, 10);
constexpr Colour kNoticeColour = Rgb(230, 230, 230);

void DrawFieldMark(const GameState& s, Canvas& canvas, const HintMark& mark) {
  const long long left = static_cast<long long>(mark.x) * kFieldPixels - s.scrollX;
  const long long top = static_cast<long long>(mark.y) * kFieldPixels - s.scrollY;
  if (left < -kFieldPixels || left > kFrameWidth || top < -kFieldPixels || top > kFrameHeight)
    return;  // off the screen: the text still says there is an arrow to lay
  const int x = static_cast<int>(left), y = static_cast<int>(top);
  canvas.BeginQuads();
  canvas.DrawQuad(ArrowQuad(mark.arrow), x, y, kHintArrowAlpha);
  canvas.EndQuads();
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.FillBox(x, y, kFieldPixels, kMarkLine, kHintColour);
  canvas.FillBox(x, y + kFieldPixels - kMarkLine, kFieldPixels, kMarkLine, kHintColour);
  canvas.FillBox(x, y, kMarkLine, kFieldPixels, kHintColour);
  canvas.FillBox(x + kFieldPixels - kMarkLine, y, kMarkLine, kFieldPixels, kHintColour);
  canvas.EndDrawing();
}

void DrawTopLabel(Canvas& canvas, int x, int y, const char* text, Colour colour) {
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.UseFont(kTextFont);
  canvas.DrawLabel(x, y, text, colour, kTextBackground);
  canvas.EndDrawing();
}

}  // namespace

const char* MuteNoticeText(int8_t muted) {
  return muted == 1 ? "Ton aus (M)" : "Ton an (M)";
}

const char* HintText(HintVerdict verdict) {
  switch (verdict) {
    case HintVerdict::kLayArrow:
      return "Hinweis: der n\u00e4chste Pfeil";
    case HintVerdict::kAllLaid:
      return "Hinweis: alle Pfeile liegen richtig";
    case HintVerdict::kLostCause:
      return "Nicht mehr zu schaffen";
    case HintVerdict::kNone:
      break;
  }
  return "";
}

void DrawAnswers(const GameState& s, Canvas& canvas) {
  if (s.hint.verdict == HintVerdict::kLayArrow) DrawFieldMark(s, canvas, s.hint);
  if (s.hint.verdict != HintVerdict::kNone)
    DrawTopLabel(canvas, kHintTextX, kHintTextY, HintText(s.hint.verdict), kHintColour);
  if (s.muteNoticeFrames > 0)
    DrawTopLabel(canvas, kNoticeX, kNoticeY, MuteNoticeText(s.muted), kNoticeColour);
}

}  // namespace kolvane
