// What every terrain and every object of a map cell is and does, one row
// each: the rules (sim/, controls/, the level tool's solver) ask this table,
// drawing and pictures (render/, assets/, bench/, the art generator, the
// install) take their quad, sprite and file from it, and the level text takes
// its symbols from it. Adding a terrain is adding a row here (CONTRIBUTING.md).
//
// A code no row names (a terrain 7 from a damaged level file) is stored as
// read and behaves as it always did: it draws nothing, takes an arrow, lets
// the convoy in, shields from nothing, and a convoy on it never steps on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "core/codes.h"

namespace kolvane {

// How a terrain or object looks: its picture in gfx/, the sprite the picture
// is loaded as and the quad it is drawn with (numbers of the drawing core's
// SpriteId and QuadId), whether the field's grid lines are drawn on it, and
// its colour in the file dialog's preview, 0xRRGGBB: the picture's average
// colour over its pixels that are not the key colour (a test holds it so).
struct FieldLook {
  std::string_view picture;
  int sprite;
  int quad;
  bool gridLines;
  uint32_t previewColour;
};

struct TerrainKind {
  Terrain code;
  bool blocks;           // the convoy cannot step onto it
  bool takesArrow;       // a left click lays an arrow on it
  int ticksToLeave;      // clock ticks on it until a step falls due; 0: never
  bool shieldsFromFire;  // a convoy on it takes no hits
  char symbol;           // the field in the level text, with no object on it
  FieldLook look;
};

struct ObjectKind {
  Object code;
  bool blocks;      // the convoy cannot step onto it
  bool takesArrow;  // a left click lays an arrow on it
  FieldLook look;
};

inline constexpr std::array<TerrainKind, 3> kTerrainKinds{{
    {.code = kGrass,
     .blocks = false,
     .takesArrow = true,
     .ticksToLeave = 1,
     .shieldsFromFire = false,
     .symbol = '.',
     .look = {.picture = "grass.bmp",
              .sprite = 1,
              .quad = 1,
              .gridLines = true,
              .previewColour = 0x5f8636}},
    {.code = kForest,
     .blocks = false,
     .takesArrow = true,
     .ticksToLeave = 2,
     .shieldsFromFire = true,
     .symbol = 'f',
     .look = {.picture = "wald.bmp",
              .sprite = 2,
              .quad = 2,
              .gridLines = true,
              .previewColour = 0x365428}},
    {.code = kWater,
     .blocks = true,
     .takesArrow = false,
     .ticksToLeave = 0,
     .shieldsFromFire = false,
     .symbol = '~',
     .look = {.picture = "wasser.bmp",
              .sprite = 3,
              .quad = 3,
              .gridLines = true,
              .previewColour = 0x2f5f92}},
}};

// No object is no row: an empty field is its terrain alone.
inline constexpr std::array<ObjectKind, 3> kObjectKinds{{
    {.code = kCannon,
     .blocks = true,
     .takesArrow = false,
     .look = {.picture = "gegner.bmp",
              .sprite = 4,
              .quad = 4,
              .gridLines = true,
              .previewColour = 0x554c44}},
    {.code = kFort,
     .blocks = false,
     .takesArrow = false,
     .look = {.picture = "fort.bmp",
              .sprite = 5,
              .quad = 5,
              .gridLines = true,
              .previewColour = 0x796859}},
    {.code = kStart,
     .blocks = false,
     .takesArrow = true,
     .look = {.picture = "start.bmp",
              .sprite = 7,
              .quad = 7,
              .gridLines = false,
              .previewColour = 0x6d6148}},
}};

// The level text's symbols for an object on a terrain. The game's levels
// use these combinations; every other one is written with the escape.
struct FieldSymbol {
  char symbol;
  Terrain terrain;
  Object object;
};
inline constexpr std::array<FieldSymbol, 5> kObjectSymbols{{
    {'K', kGrass, kCannon},
    {'k', kForest, kCannon},
    {'F', kGrass, kFort},
    {'S', kGrass, kStart},
    {'s', kForest, kStart},
}};

// The row of a code, or nullptr for a code no row names.
constexpr const TerrainKind* FindTerrain(Terrain code) {
  for (const TerrainKind& kind : kTerrainKinds)
    if (kind.code == code) return &kind;
  return nullptr;
}
constexpr const ObjectKind* FindObject(Object code) {
  for (const ObjectKind& kind : kObjectKinds)
    if (kind.code == code) return &kind;
  return nullptr;
}

// The rules of a field, read from its terrain's and its object's rows.
constexpr bool BlocksConvoy(Terrain terrainCode, Object objectCode) {
  const TerrainKind* terrain = FindTerrain(terrainCode);
  const ObjectKind* object = FindObject(objectCode);
  return (terrain != nullptr && terrain->blocks) || (object != nullptr && object->blocks);
}
constexpr bool TakesArrow(Terrain terrainCode, Object objectCode) {
  const TerrainKind* terrain = FindTerrain(terrainCode);
  const ObjectKind* object = FindObject(objectCode);
  return (terrain == nullptr || terrain->takesArrow) && (object == nullptr || object->takesArrow);
}
constexpr bool ShieldsFromFire(Terrain code) {
  const TerrainKind* terrain = FindTerrain(code);
  return terrain != nullptr && terrain->shieldsFromFire;
}
constexpr int TicksToLeave(Terrain code) {
  const TerrainKind* terrain = FindTerrain(code);
  return terrain == nullptr ? 0 : terrain->ticksToLeave;
}

// The most ticks any terrain takes before a step: the level tool's solver
// gives up on a field after that.
constexpr int MostTicksToLeave() {
  int most = 0;
  for (const TerrainKind& kind : kTerrainKinds) most = std::max(most, kind.ticksToLeave);
  return most;
}

}  // namespace kolvane
