// The table of terrains and objects as a newcomer extends it: a row copied
// from another and not fully changed, or a picture that is not in gfx/, must
// show here rather than as a field drawn with another field's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "core/field_table.h"

namespace kolvane {
namespace {

struct Look {
  std::string what;
  FieldLook look;
};

std::vector<Look> EveryLook() {
  std::vector<Look> looks;
  for (const TerrainKind& kind : kTerrainKinds)
    looks.push_back({"terrain " + std::to_string(CodeByte(kind.code)), kind.look});
  for (const ObjectKind& kind : kObjectKinds)
    looks.push_back({"object " + std::to_string(CodeByte(kind.code)), kind.look});
  return looks;
}

// Each picture of the playfield has a small twin in the overview, whose
// sprite and quad numbers follow from its quad: those must be free too.
TEST(FieldTable, EveryRowHasItsOwnCodeSpriteQuadSymbolAndPicture) {
  // Taken already by the pictures that are not a field's, and their twins.
  std::set<int> sprites = {IdNumber(kThreatSprite), IdNumber(kConvoySprite),
                           IdNumber(kPlayPointerSprite), IdNumber(kOverviewConvoySprite),
                           IdNumber(OverviewSprite(kThreatQuad))};
  std::set<int> quads = {IdNumber(kNoQuad), IdNumber(kThreatQuad), IdNumber(kOverviewConvoyQuad),
                         IdNumber(OverviewQuad(kThreatQuad))};
  std::set<std::string_view> pictures = {kThreatPicture, kConvoyPicture, kConvoyIconPicture,
                                         kMenuBackgroundPicture};
  for (const PictureSprite& arrow : kArrowPictures) {
    sprites.insert({IdNumber(arrow.sprite), IdNumber(OverviewSprite(arrow.quad))});
    quads.insert({IdNumber(arrow.quad), IdNumber(OverviewQuad(arrow.quad))});
    pictures.insert(arrow.picture);
  }
  for (const Look& l : EveryLook()) {
    const int small = IdNumber(OverviewQuad(QuadOf(l.look)));
    EXPECT_TRUE(sprites.insert(l.look.sprite).second)
        << l.what << " shares sprite " << l.look.sprite;
    EXPECT_TRUE(quads.insert(l.look.quad).second) << l.what << " shares quad " << l.look.quad;
    EXPECT_TRUE(sprites.insert(small).second)
        << l.what << "'s overview twin shares sprite " << small;
    EXPECT_TRUE(quads.insert(small).second) << l.what << "'s overview twin shares quad " << small;
    EXPECT_TRUE(pictures.insert(l.look.picture).second) << l.what << " shares its picture";
  }

  std::set<int> terrains, objects;
  std::set<char> symbols;
  for (const TerrainKind& kind : kTerrainKinds) {
    EXPECT_TRUE(terrains.insert(CodeByte(kind.code)).second) << "terrain " << CodeByte(kind.code);
    EXPECT_TRUE(symbols.insert(kind.symbol).second) << "symbol " << kind.symbol;
  }
  for (const ObjectKind& kind : kObjectKinds)
    EXPECT_TRUE(objects.insert(CodeByte(kind.code)).second) << "object " << CodeByte(kind.code);
  for (const FieldSymbol& field : kObjectSymbols) {
    EXPECT_TRUE(symbols.insert(field.symbol).second) << "symbol " << field.symbol;
    EXPECT_TRUE(terrains.count(CodeByte(field.terrain)) && objects.count(CodeByte(field.object)))
        << "symbol " << field.symbol << " names a terrain or object the table does not have";
  }
}

// The game's pictures are in gfx/ of the source tree, where the tests run.
TEST(FieldTable, EveryPictureIsInTheGamesFiles) {
  for (const Look& l : EveryLook())
    EXPECT_TRUE(std::filesystem::is_regular_file("gfx/" + std::string(l.look.picture)))
        << l.what << ": gfx/" << l.look.picture;
}

}  // namespace
}  // namespace kolvane
