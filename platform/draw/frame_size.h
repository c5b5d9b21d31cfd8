// The frame's size and the largest sprite, in one place: the canvas makes its
// frame and refuses sprites by them, the game lays out its screens by them.
#pragma once

namespace kolvane {

inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 600;
// Sprites larger than this on a side are not made; the number stays empty.
inline constexpr int kMaxSpriteSide = 8192;

}  // namespace kolvane
