// The numbers of every sprite, quad and font the game draws with, and the
// pictures it loads besides the fields' own (core/field_table.h). Sprite and
// quad numbers are separate number spaces: quad 8 and sprite 8 are unrelated.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/field_table.h"
#include "platform/draw/colour.h"
#include "platform/draw/draw_ids.h"

namespace kolvane {

// The sprite and quad of a terrain's or an object's look.
constexpr SpriteId SpriteOf(const FieldLook& look) {
  return SpriteId{look.sprite};
}
constexpr QuadId QuadOf(const FieldLook& look) {
  return QuadId{look.quad};
}

// A picture's name in the game's data files: in gfx/, written as the game
// has always written it (data_paths.h turns it into a path).
inline std::string GamePicture(std::string_view file) {
  return "gfx\\" + std::string(file);
}

// Playfield sprites. The fields' own come from their rows of the table.
inline constexpr SpriteId kGrassSprite = SpriteOf(FindTerrain(kGrass)->look);
inline constexpr SpriteId kForestSprite = SpriteOf(FindTerrain(kForest)->look);
inline constexpr SpriteId kWaterSprite = SpriteOf(FindTerrain(kWater)->look);
inline constexpr SpriteId kCannonSprite = SpriteOf(FindObject(kCannon)->look);
inline constexpr SpriteId kFortSprite = SpriteOf(FindObject(kFort)->look);
inline constexpr SpriteId kThreatSprite{6};
inline constexpr SpriteId kStartSprite = SpriteOf(FindObject(kStart)->look);
inline constexpr SpriteId kConvoySprite{8};
inline constexpr SpriteId kPlayPointerSprite{9};
inline constexpr SpriteId kArrowUpSprite{10};
inline constexpr SpriteId kArrowRightSprite{11};
inline constexpr SpriteId kArrowDownSprite{12};
inline constexpr SpriteId kArrowLeftSprite{13};

inline constexpr QuadId kNoQuad{0};  // never made: what a code without a picture draws
inline constexpr QuadId kGrassQuad = QuadOf(FindTerrain(kGrass)->look);
inline constexpr QuadId kForestQuad = QuadOf(FindTerrain(kForest)->look);
inline constexpr QuadId kWaterQuad = QuadOf(FindTerrain(kWater)->look);
inline constexpr QuadId kCannonQuad = QuadOf(FindObject(kCannon)->look);
inline constexpr QuadId kFortQuad = QuadOf(FindObject(kFort)->look);
inline constexpr QuadId kThreatQuad{6};
inline constexpr QuadId kStartQuad = QuadOf(FindObject(kStart)->look);
inline constexpr QuadId kArrowUpQuad{8};
inline constexpr QuadId kArrowRightQuad{9};
inline constexpr QuadId kArrowDownQuad{10};
inline constexpr QuadId kArrowLeftQuad{11};

// The pictures that are not a field's: the threat overlay, the arrows, the
// convoy's marker and icon and the title menu's backdrop.
struct PictureSprite {
  std::string_view picture;
  SpriteId sprite;
  QuadId quad;
};
inline constexpr std::string_view kThreatPicture = "rot_klein.bmp";
inline constexpr std::array<PictureSprite, 4> kArrowPictures{{
    {"pfeil_oben.bmp", kArrowUpSprite, kArrowUpQuad},
    {"pfeil_rechts.bmp", kArrowRightSprite, kArrowRightQuad},
    {"pfeil_unten.bmp", kArrowDownSprite, kArrowDownQuad},
    {"pfeil_links.bmp", kArrowLeftSprite, kArrowLeftQuad},
}};
// The quad an arrow byte is drawn with; kNoQuad for no arrow and for bytes
// no arrow has.
constexpr QuadId ArrowQuad(Arrow arrow) {
  switch (arrow) {
    case kArrowUp:
      return kArrowUpQuad;
    case kArrowRight:
      return kArrowRightQuad;
    case kArrowDown:
      return kArrowDownQuad;
    case kArrowLeft:
      return kArrowLeftQuad;
    default:
      return kNoQuad;
  }
}

inline constexpr std::string_view kConvoyPicture = "wagen2.bmp";
inline constexpr std::string_view kConvoyIconPicture = "wagen.bmp";
inline constexpr std::string_view kMenuBackgroundPicture = "backgr1.jpg";

// The overview (render/overview.h): sprite and quad 20 + n are the pictures
// of playfield quad n at overview size, sprite and quad 40 the convoy marker's.
inline constexpr int kOverviewQuadBase = 20;
constexpr QuadId OverviewQuad(QuadId full) {
  return full == kNoQuad ? kNoQuad : QuadId{kOverviewQuadBase + IdNumber(full)};
}
constexpr SpriteId OverviewSprite(QuadId full) {
  return SpriteId{kOverviewQuadBase + IdNumber(full)};
}
inline constexpr SpriteId kOverviewConvoySprite{40};
inline constexpr QuadId kOverviewConvoyQuad{40};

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
