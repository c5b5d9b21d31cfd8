// The game's palette: one set of earthy, slightly warm colours shared by all
// pictures so terrain, objects and the convoy look like one hand.
#pragma once

#include "tools/gfxgen/colour.h"

namespace gfxgen::palette {

// Meadow.
inline constexpr Pixel kGrassDeep = PixelRgb(58, 96, 38);
// MakeGrass moves this 90/256 of the way to kGrassLight for the light end of its ground.
inline constexpr Pixel kGrassMid = PixelRgb(92, 136, 52);
inline constexpr Pixel kGrassLight = PixelRgb(134, 170, 70);
inline constexpr Pixel kGrassTip = PixelRgb(176, 196, 96);
inline constexpr Pixel kFlowerWhite = PixelRgb(236, 232, 206);
inline constexpr Pixel kFlowerYellow = PixelRgb(230, 196, 70);

// Forest.
inline constexpr Pixel kForestFloor = PixelRgb(40, 62, 30);
// PatchyGround's weight is patch * 2 - 64, so noise of 32 gives kForestFloor and 160 gives this
// colour, before grain.
inline constexpr Pixel kForestFloorLight = PixelRgb(62, 86, 40);
inline constexpr Pixel kCanopyShadow = PixelRgb(22, 50, 26);
// LeafPaint passes through this at t = 110, coming from kCanopyLight and going on to kCanopyShadow
// at 256.
inline constexpr Pixel kCanopyMid = PixelRgb(50, 100, 42);
inline constexpr Pixel kCanopyLight = PixelRgb(104, 150, 60);
inline constexpr Pixel kCanopyGlint = PixelRgb(164, 192, 92);
inline constexpr Pixel kPineDark = PixelRgb(20, 56, 40);
inline constexpr Pixel kPineLight = PixelRgb(66, 116, 70);

// Water.
inline constexpr Pixel kWaterDeep = PixelRgb(28, 66, 118);
inline constexpr Pixel kWaterMid = PixelRgb(42, 96, 152);
// Ripples mix this in by (ripple - 40) * 2, at most 174 of 256, so the body colour still shows
// through.
inline constexpr Pixel kWaterLight = PixelRgb(80, 142, 190);
inline constexpr Pixel kWaterCrest = PixelRgb(196, 224, 238);

// Wood, metal, stone and cloth.
inline constexpr Pixel kWoodDark = PixelRgb(78, 50, 28);
inline constexpr Pixel kWood = PixelRgb(128, 84, 46);
inline constexpr Pixel kWoodLight = PixelRgb(170, 120, 70);
// Must stay off pure black, which DrawQuad skips as the key, or dark iron would turn into holes.
inline constexpr Pixel kIronDark = PixelRgb(38, 40, 46);
inline constexpr Pixel kIron = PixelRgb(70, 74, 82);
inline constexpr Pixel kIronLight = PixelRgb(140, 146, 156);
inline constexpr Pixel kBronze = PixelRgb(150, 110, 50);
inline constexpr Pixel kBronzeLight = PixelRgb(214, 170, 90);
inline constexpr Pixel kStoneDark = PixelRgb(104, 96, 86);
// Masonry shifts each block of this by -10 to 11 and darkens the joints with Scale.
inline constexpr Pixel kStone = PixelRgb(160, 150, 132);
inline constexpr Pixel kStoneLight = PixelRgb(204, 194, 172);
inline constexpr Pixel kRoof = PixelRgb(150, 54, 38);
// DrawRoof uses this left of the ridge and kRoof right of it, matching light from the left.
inline constexpr Pixel kRoofLight = PixelRgb(196, 86, 56);
inline constexpr Pixel kCanvas = PixelRgb(232, 220, 184);
inline constexpr Pixel kCanvasShade = PixelRgb(184, 166, 126);
inline constexpr Pixel kBannerRed = PixelRgb(180, 30, 26);
inline constexpr Pixel kBannerBlue = PixelRgb(40, 74, 160);
inline constexpr Pixel kBannerGold = PixelRgb(232, 188, 60);

// Danger.
inline constexpr Pixel kThreatRed = PixelRgb(244, 36, 24);
inline constexpr Pixel kThreatDark = PixelRgb(104, 4, 4);

}  // namespace gfxgen::palette
