// The game's palette: one set of earthy, slightly warm colours shared by all
// pictures so terrain, objects and the convoy look like one hand.
#pragma once

#include "tools/gfxgen/colour.h"

namespace gfxgen::palette {

// Meadow.
inline constexpr Pixel kGrassDeep = Rgb(58, 96, 38);
inline constexpr Pixel kGrassMid = Rgb(92, 136, 52);
inline constexpr Pixel kGrassLight = Rgb(134, 170, 70);
inline constexpr Pixel kGrassTip = Rgb(176, 196, 96);
inline constexpr Pixel kFlowerWhite = Rgb(236, 232, 206);
inline constexpr Pixel kFlowerYellow = Rgb(230, 196, 70);

// Forest.
inline constexpr Pixel kForestFloor = Rgb(40, 62, 30);
inline constexpr Pixel kForestFloorLight = Rgb(62, 86, 40);
inline constexpr Pixel kCanopyShadow = Rgb(22, 50, 26);
inline constexpr Pixel kCanopyMid = Rgb(50, 100, 42);
inline constexpr Pixel kCanopyLight = Rgb(104, 150, 60);
inline constexpr Pixel kCanopyGlint = Rgb(164, 192, 92);
inline constexpr Pixel kPineDark = Rgb(20, 56, 40);
inline constexpr Pixel kPineLight = Rgb(66, 116, 70);

// Water.
inline constexpr Pixel kWaterDeep = Rgb(28, 66, 118);
inline constexpr Pixel kWaterMid = Rgb(42, 96, 152);
inline constexpr Pixel kWaterLight = Rgb(80, 142, 190);
inline constexpr Pixel kWaterCrest = Rgb(196, 224, 238);

// Wood, metal, stone and cloth.
inline constexpr Pixel kWoodDark = Rgb(78, 50, 28);
inline constexpr Pixel kWood = Rgb(128, 84, 46);
inline constexpr Pixel kWoodLight = Rgb(170, 120, 70);
inline constexpr Pixel kIronDark = Rgb(38, 40, 46);
inline constexpr Pixel kIron = Rgb(70, 74, 82);
inline constexpr Pixel kIronLight = Rgb(140, 146, 156);
inline constexpr Pixel kBronze = Rgb(150, 110, 50);
inline constexpr Pixel kBronzeLight = Rgb(214, 170, 90);
inline constexpr Pixel kStoneDark = Rgb(104, 96, 86);
inline constexpr Pixel kStone = Rgb(160, 150, 132);
inline constexpr Pixel kStoneLight = Rgb(204, 194, 172);
inline constexpr Pixel kRoof = Rgb(150, 54, 38);
inline constexpr Pixel kRoofLight = Rgb(196, 86, 56);
inline constexpr Pixel kCanvas = Rgb(232, 220, 184);
inline constexpr Pixel kCanvasShade = Rgb(184, 166, 126);
inline constexpr Pixel kBannerRed = Rgb(180, 30, 26);
inline constexpr Pixel kBannerBlue = Rgb(40, 74, 160);
inline constexpr Pixel kBannerGold = Rgb(232, 188, 60);

// Danger.
inline constexpr Pixel kThreatRed = Rgb(244, 36, 24);
inline constexpr Pixel kThreatDark = Rgb(104, 4, 4);

}  // namespace gfxgen::palette
