// The numbers of every sprite, quad and font the game draws with. Sprite and
// quad numbers are separate number spaces: quad 8 and sprite 8 are unrelated.
#pragma once

#include "platform/draw/colour.h"
#include "platform/draw/draw_ids.h"

namespace kolvane {

// Playfield sprites; the field images 1..7 each give the quad of the same number.
inline constexpr SpriteId kGrassSprite{1};
inline constexpr SpriteId kForestSprite{2};
inline constexpr SpriteId kWaterSprite{3};
inline constexpr SpriteId kCannonSprite{4};
inline constexpr SpriteId kFortSprite{5};
inline constexpr SpriteId kThreatSprite{6};
inline constexpr SpriteId kStartSprite{7};
inline constexpr SpriteId kConvoySprite{8};
inline constexpr SpriteId kPlayPointerSprite{9};
inline constexpr SpriteId kArrowUpSprite{10};
inline constexpr SpriteId kArrowRightSprite{11};
inline constexpr SpriteId kArrowDownSprite{12};
inline constexpr SpriteId kArrowLeftSprite{13};

inline constexpr QuadId kNoQuad{0};  // never made: what a code without a picture draws
inline constexpr QuadId kGrassQuad{1};
inline constexpr QuadId kForestQuad{2};
inline constexpr QuadId kWaterQuad{3};
inline constexpr QuadId kCannonQuad{4};
inline constexpr QuadId kFortQuad{5};
inline constexpr QuadId kThreatQuad{6};
inline constexpr QuadId kStartQuad{7};
inline constexpr QuadId kArrowUpQuad{8};
inline constexpr QuadId kArrowRightQuad{9};
inline constexpr QuadId kArrowDownQuad{10};
inline constexpr QuadId kArrowLeftQuad{11};

// Status panel.
inline constexpr SpriteId kPanelSprite{500};
inline constexpr SpriteId kConvoyIconSprite{501};
inline constexpr QuadId kConvoyIconQuad{502};

// Loading screen and title menu.
inline constexpr SpriteId kLoadingSprite{600};
inline constexpr SpriteId kMenuBackgroundSprite{601};
inline constexpr SpriteId kMenuFrameSprite{602};
inline constexpr QuadId kMenuFrameQuad{603};
inline constexpr SpriteId kHelpSprite{604};
inline constexpr SpriteId kCreditsSprite{605};
inline constexpr SpriteId kNewGameButton{606};
inline constexpr SpriteId kHelpButton{608};
inline constexpr SpriteId kCreditsButton{609};
inline constexpr SpriteId kQuitButton{610};
inline constexpr SpriteId kMenuPointerSprite{611};

// Fonts: 1 for the banners, 2 for buttons, loading screen and time, 3 for panels.
inline constexpr FontId kBannerFont{1};
inline constexpr FontId kTextFont{2};
inline constexpr FontId kSmallFont{3};
inline constexpr const char* kFontFace = "Verdana";

// The panel style shared by the menu's panels and buttons.
inline constexpr Colour kPanelFrame = Rgb(118, 10, 10);
inline constexpr Colour kPanelInside = Rgb(1, 0, 0);  // near-black: not the key colour
inline constexpr int kPanelInset = 5;

// Key colour of the convoy pictures.
inline constexpr Colour kMagenta = Rgb(255, 0, 255);

}  // namespace kolvane
