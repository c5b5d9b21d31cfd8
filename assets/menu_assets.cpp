/*
 * Builds the title menu's pictures one loading step at a time while a progress bar is shown. Each
 * pass of the loop redraws the loading panel, puts it on the frame, builds at most one menu item
 * and presents the frame. Every picture is drawn into its own numbered sprite between BeginDrawing
 * and EndDrawing, so the steps share only the canvas and its fonts. Font 2 is used from the first
 * step and is not opened here; font 3 is opened on the way, which ties the credits panel to a step
 * after the help panel.
 */
#include <array>

#include "assets/assets.h"
#include "assets/catalogue.h"
#include "assets/menu_texts.h"
#include "platform/image/sprite_file.h"

namespace kolvane {

namespace {

constexpr int kLoadingSteps = 20;
constexpr int kLoadingWidth = 600, kLoadingHeight = 150;
constexpr int kLoadingX = 100, kLoadingY = 250;
constexpr Colour kLoadingGrey = Rgb(190, 190, 190);
constexpr Colour kLoadingText = Rgb(120, 10, 10);
constexpr Colour kProgressGreen = Rgb(10, 190, 10);
constexpr int kProgressPerStep = 20;
constexpr int kAfterLoadingMs = 100;

constexpr int kButtonWidth = 200, kButtonHeight = 50;
constexpr Colour kButtonText = Rgb(220, 220, 220);
constexpr Colour kPanelText = Rgb(230, 230, 230);
constexpr int kSmallFontPoints = 10;

// Steps 3, 5, 6 and 7 pick these by index, so the order matters. The last number is the label's x,
// set by hand: the short "Hilfe" starts at 75, the longer "Neues Spiel" at 40.
constexpr std::array<ButtonSpec, 4> kButtons{{
    {kNewGameButton, "Neues Spiel", 40},
    {kHelpButton, "Hilfe", 75},
    {kCreditsButton, "Credits", 62},
    {kQuitButton, "Beenden", 55},
}};

// Sprite 600 anew for step i: the grey panel, "Laden..." and the bar, whose
// fill is i * 20 pixels long, 400 at the last step.
void DrawLoadingPanel(Canvas& canvas, int step) {
  canvas.MakeSprite(kLoadingSprite, kLoadingWidth, kLoadingHeight);
  canvas.BeginDrawing(canvas.SpriteTarget(kLoadingSprite));
  canvas.FillBox(0, 0, kLoadingWidth, kLoadingHeight, kPanelFrame);
  canvas.FillBox(kPanelInset, kPanelInset, kLoadingWidth - 2 * kPanelInset,
                 kLoadingHeight - 2 * kPanelInset, kLoadingGrey);
  canvas.UseFont(kTextFont);
  canvas.DrawLabel(200, 50, "Laden...", kLoadingText, kLoadingGrey);
  canvas.SetDrawMode(kDrawOutline);
  // The outline is one pixel larger than the full bar on each side: 402 x 20 at (100, 90) around
  // 400 x 18 at (101, 91).
  canvas.FillBox(100, 90, 402, 20, kBlack);
  // Without the return to filled mode the bar would be a mere outline too.
  canvas.SetDrawMode(kDrawFilled);
  canvas.FillBox(101, 91, step * kProgressPerStep, 18, kProgressGreen);
  canvas.EndDrawing();
}

void BuildMenuFrame(Canvas& canvas) {
  canvas.MakeSprite(kMenuFrameSprite, 400, 400, kTextureSprite);
  canvas.BeginDrawing(canvas.SpriteTarget(kMenuFrameSprite));
  DrawPanelStyle(canvas, 400, 400);
  canvas.EndDrawing();
  canvas.MakeQuad(kMenuFrameQuad, kMenuFrameSprite);
}

void BuildButton(Canvas& canvas, const ButtonSpec& button) {
  canvas.MakeSprite(button.sprite, kButtonWidth, kButtonHeight);
  canvas.BeginDrawing(canvas.SpriteTarget(button.sprite));
  DrawPanelStyle(canvas, kButtonWidth, kButtonHeight);
  canvas.UseFont(kTextFont);
  canvas.DrawLabel(button.labelX, kButtonLabelY, button.label, kButtonText, kPanelInside);
  canvas.EndDrawing();
}

void BuildMenuPointer(Canvas& canvas) {
  canvas.MakeSprite(kMenuPointerSprite, 1, 1);
  canvas.BeginDrawing(canvas.SpriteTarget(kMenuPointerSprite));
  canvas.FillBox(0, 0, 1, 1, Rgb(0, 0, 255));
  canvas.EndDrawing();
}

// The sprite must already exist at this width and height, and font 3 must be open.
template <size_t N>
void BuildTextPanel(Canvas& canvas, SpriteId sprite, int width, int height,
                    const std::array<PlacedText, N>& lines) {
  canvas.BeginDrawing(canvas.SpriteTarget(sprite));
  DrawPanelStyle(canvas, width, height);
  canvas.UseFont(kSmallFont);
  for (const PlacedText& line : lines)
    canvas.DrawLabel(line.x, line.y, line.text, kPanelText, kPanelInside);
  canvas.EndDrawing();
}

void BuildHelpPanel(Canvas& canvas, FontFaces& fonts) {
  canvas.MakeSprite(kHelpSprite, 600, 300);
  // Must come before the first text in font 3, here and in the credits panel.
  fonts.LoadFontFace(kSmallFont, kFontFace, kSmallFontPoints, 0);
  BuildTextPanel(canvas, kHelpSprite, 600, 300, kHelpLines);
  // A second pass adds the key lines. It has to follow BuildTextPanel, whose panel style would
  // paint over them.
  canvas.BeginDrawing(canvas.SpriteTarget(kHelpSprite));
  canvas.UseFont(kSmallFont);
  for (const PlacedText& line : kHelpKeyLines)
    canvas.DrawLabel(line.x, line.y, line.text, kPanelText, kPanelInside);
  canvas.EndDrawing();
}

void BuildCreditsPanel(Canvas& canvas) {
  canvas.MakeSprite(kCreditsSprite, 200, 400);
  BuildTextPanel(canvas, kCreditsSprite, 200, 400, kCreditsLines);
}

// What loading step i builds; steps 4 and 11 to 20 build nothing.
void BuildMenuItem(Canvas& canvas, FontFaces& fonts, int step) {
  switch (step) {
    case 1:
      LoadSpriteFile(canvas, kMenuBackgroundSprite, GamePicture(kMenuBackgroundPicture));
      break;
    case 2:
      BuildMenuFrame(canvas);
      break;
    case 3:
      BuildButton(canvas, kButtons[0]);
      break;
    // With step 4 empty, button n belongs to step n + 4 from here on: step 7 builds button 3.
    case 5:
      BuildButton(canvas, kButtons[1]);
      break;
    case 6:
      BuildButton(canvas, kButtons[2]);
      break;
    case 7:
      BuildButton(canvas, kButtons[3]);
      break;
    case 8:
      BuildMenuPointer(canvas);
      break;
    case 9:
      BuildHelpPanel(canvas, fonts);
      break;
    case 10:
      BuildCreditsPanel(canvas);
      break;
    default:
      break;
  }
}

}  // namespace

void BuildMenuAssets(Canvas& canvas, FrameLoop& frames, FontFaces& fonts) {
  // Counting from 1 lets the bar end full: 20 * 20 = 400 pixels, where a count from 0 would stop
  // at 380.
  for (int step = 1; step <= kLoadingSteps; ++step) {
    canvas.ClearFrame(kBlack);
    DrawLoadingPanel(canvas, step);
    canvas.BlitSprite(kLoadingSprite, kLoadingX, kLoadingY);
    BuildMenuItem(canvas, fonts, step);
    frames.PresentFrame();
  }
  frames.Sleep(kAfterLoadingMs);
}

}  // namespace kolvane
