// Building the game's pictures: the loading screen with the title menu's
// sprites, the playfield's sprites and quads, the status panel and the convoy
// marker. Each runs once at start-up, on the main thread, in this order.
#pragma once

#include "core/game.h"
#include "platform/platform.h"

namespace kolvane {

// The 20-step loading screen; builds the title menu's sprites and font 3.
void BuildMenuAssets(Game& game);
// Field images with their grid lines, the threat overlay, arrows, pointer.
void LoadPlayfieldSprites(Game& game);
// The status panel's background and the convoy icon.
void BuildStatusPanel(Game& game);
// The convoy marker, keyed on magenta.
void LoadConvoySprite(Game& game);

// Draws the panel style over width x height of the current drawing target: a
// 5-pixel dark red frame around a near-black inside. Used for the menu's
// panels and buttons.
void DrawPanelStyle(Canvas& canvas, int width, int height);

}  // namespace kolvane
