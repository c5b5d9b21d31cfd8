// Building the game's pictures: the loading screen with the title menu's
// sprites, the playfield's sprites and quads, the status panel and the convoy
// marker. Each runs once at start-up, on the main thread, in this order.
#pragma once

#include "platform/draw/canvas.h"
#include "platform/font_faces.h"
#include "platform/frame_loop.h"

namespace kolvane {

// The 20-step loading screen, each step presented through frames; builds the
// title menu's sprites and opens font 3 through fonts.
void BuildMenuAssets(Canvas& canvas, FrameLoop& frames, FontFaces& fonts);
// Field images with their grid lines, the threat overlay, arrows, pointer.
void LoadPlayfieldSprites(Canvas& canvas);
// The status panel's background and the convoy icon.
void BuildStatusPanel(Canvas& canvas);
// The convoy marker, keyed on magenta.
void LoadConvoySprite(Canvas& canvas);

// Draws the panel style over width x height of the current drawing target: a
// 5-pixel dark red frame around a near-black inside. Used for the menu's
// panels and buttons.
void DrawPanelStyle(Canvas& canvas, int width, int height);

}  // namespace kolvane
