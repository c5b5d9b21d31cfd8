// The numbers of every sprite, quad and font the game draws with. Sprite and
// quad numbers are separate number spaces: quad 8 and sprite 8 are unrelated.
#pragma once

#include "platform/draw/colour.h"

namespace kolvane {

// Playfield sprites; the field images 1..7 each give the quad of the same number.
inline constexpr int kGrassSprite = 1;
inline constexpr int kForestSprite = 2;
inline constexpr int kWaterSprite = 3;
inline constexpr int kCannonSprite = 4;
inline constexpr int kFortSprite = 5;
inline constexpr int kThreatSprite = 6;
inline constexpr int kStartSprite = 7;
inline constexpr int kConvoySprite = 8;
inline constexpr int kPlayPointerSprite = 9;
inline constexpr int kArrowUpSprite = 10;
inline constexpr int kArrowRightSprite = 11;
inline constexpr int kArrowDownSprite = 12;
inline constexpr int kArrowLeftSprite = 13;

inline constexpr int kGrassQuad = 1;
inline constexpr int kForestQuad = 2;
inline constexpr int kWaterQuad = 3;
inline constexpr int kCannonQuad = 4;
inline constexpr int kFortQuad = 5;
inline constexpr int kThreatQuad = 6;
inline constexpr int kStartQuad = 7;
inline constexpr int kArrowQuadBase = 7;  // the arrow quads are 7 + arrow code

// The overview (render/overview.h): sprite and quad 20 + n are the pictures
// of playfield quad n at overview size, sprite and quad 40 the convoy marker's.
inline constexpr int kOverviewQuadBase = 20;
inline constexpr int kOverviewConvoySprite = 40;
inline constexpr int kOverviewConvoyQuad = 40;

// Status panel.
inline constexpr int kPanelSprite = 500;
inline constexpr int kConvoyIconSprite = 501;
inline constexpr int kConvoyIconQuad = 502;

// Loading screen and title menu.
inline constexpr int kLoadingSprite = 600;
inline constexpr int kMenuBackgroundSprite = 601;
inline constexpr int kMenuFrameSprite = 602;
inline constexpr int kMenuFrameQuad = 603;
inline constexpr int kHelpSprite = 604;
inline constexpr int kCreditsSprite = 605;
inline constexpr int kNewGameButton = 606;
inline constexpr int kHelpButton = 608;
inline constexpr int kCreditsButton = 609;
inline constexpr int kQuitButton = 610;
inline constexpr int kMenuPointerSprite = 611;

// Fonts: 1 for the banners, 2 for buttons, loading screen and time, 3 for panels.
inline constexpr int kBannerFont = 1;
inline constexpr int kTextFont = 2;
inline constexpr int kSmallFont = 3;
inline constexpr const char* kFontFace = "Verdana";

// The panel style shared by the menu's panels and buttons.
inline constexpr Colour kPanelFrame = Rgb(118, 10, 10);
inline constexpr Colour kPanelInside = Rgb(1, 0, 0);  // near-black: not the key colour
inline constexpr int kPanelInset = 5;

// Key colour of the convoy pictures.
inline constexpr Colour kMagenta = Rgb(255, 0, 255);

}  // namespace kolvane
