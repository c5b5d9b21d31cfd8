#include "render/answers.h"

#include "assets/catalogue.h"
#include "platform/draw/frame_size.h"
#include "render/overview.h"

namespace kolvane {

namespace {

constexpr int kMarkLine = 3;          // the mark's frame, inside the field
constexpr int kHintArrowAlpha = 170;  // the convoy shows through on its own field
constexpr Colour kTextBackground = Rgb(10, 10, 10);
constexpr Colour kNoticeColour = Rgb(230, 230, 230);

// Where the marked field lies: in the normal view, or in the overview while
// Tab is held, so the mark sits on the field the player sees, at its size.
struct MarkPlace {
  long long left, top;
  int size;
  QuadId arrow;
};

MarkPlace PlaceOfMark(const GameState& s, const HintMark& mark) {
  if (s.overview == 1)
    return {kOverviewX + static_cast<long long>(mark.x) * kOverviewField,
            kOverviewY + static_cast<long long>(mark.y) * kOverviewField, kOverviewField,
            OverviewQuad(ArrowQuad(mark.arrow))};
  return {static_cast<long long>(mark.x) * kFieldPixels - s.scrollX,
          static_cast<long long>(mark.y) * kFieldPixels - s.scrollY, kFieldPixels,
          ArrowQuad(mark.arrow)};
}

void DrawFieldMark(const GameState& s, Canvas& canvas, const HintMark& mark) {
  const MarkPlace place = PlaceOfMark(s, mark);
  const int size = place.size;
  if (place.left < -size || place.left > kFrameWidth || place.top < -size ||
      place.top > kFrameHeight)
    return;  // off the screen: the text still says there is an arrow to lay
  const int x = static_cast<int>(place.left), y = static_cast<int>(place.top);
  canvas.BeginQuads();
  canvas.DrawQuad(place.arrow, x, y, kHintArrowAlpha);
  canvas.EndQuads();
  canvas.BeginDrawing(canvas.FrameTarget());
  canvas.FillBox(x, y, size, kMarkLine, kHintColour);
  canvas.FillBox(x, y + size - kMarkLine, size, kMarkLine, kHintColour);
  canvas.FillBox(x, y, kMarkLine, size, kHintColour);
  canvas.FillBox(x + size - kMarkLine, y, kMarkLine, size, kHintColour);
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
