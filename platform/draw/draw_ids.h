// The names of what the canvas keeps by number: sprites, quads and fonts,
// and how a sprite may be used. Each is a type of its own, so a quad cannot
// be passed where a sprite is meant (MakeQuad(quad, sprite) with the two
// swapped does not compile), nor a coordinate for either. SpriteId{n} names
// sprite n; the numbers of separate kinds are separate spaces.
#pragma once

namespace kolvane {

enum class SpriteId : int {};
enum class QuadId : int {};
enum class FontId : int {};

// What a sprite can be used for: only a texture sprite can become a quad.
// The numbers are those the game's sprite calls have always used.
enum class SpriteMode : int { kPlainSprite = 0, kTextureSprite = 4 };
using enum SpriteMode;

// The number inside an id, for printing, hashing and arithmetic on numbers.
template <typename Id>
constexpr int IdNumber(Id id) {
  return static_cast<int>(id);
}

}  // namespace kolvane
