// The layers of the title menu's background painting, in the order
// MakeBackdrop applies them; each paints over what is already there.
#pragma once

#include "platform/draw/pixel_buffer.h"

namespace gfxgen {

inline constexpr int kBackdropWidth = 800;
inline constexpr int kBackdropHeight = 600;

void PaintSky(kolvane::PixelBuffer& image);         // gradient and the low sun
void PaintClouds(kolvane::PixelBuffer& image);      // sunlit streaks of cloud
void PaintHills(kolvane::PixelBuffer& image);       // three ranges fading into haze
void PaintRoad(kolvane::PixelBuffer& image);        // from the foreground up to the gate
void PaintFortHill(kolvane::PixelBuffer& image);    // the hill the fort stands on
void PaintFort(kolvane::PixelBuffer& image);        // the besieged fort, burning
void PaintSiegeCamp(kolvane::PixelBuffer& image);   // tents and guns on the left
void PaintSmoke(kolvane::PixelBuffer& image);       // columns drifting over the sky
void PaintForeground(kolvane::PixelBuffer& image);  // dark meadow and bushes
void PaintBrushStrokes(kolvane::PixelBuffer& image);
void PaintCanvasGrain(kolvane::PixelBuffer& image);

// Height of a hill line at column x: `base` plus up to `amplitude` pixels of
// smooth noise with features about `cell` pixels wide (y grows downwards).
int RidgeAt(int x, int base, int amplitude, int cell, uint32_t seed);

// Blends a soft round dab: full `alpha` (0..256) at the centre, fading to
// nothing at radius r.
void SoftDisc(kolvane::PixelBuffer& image, float cx, float cy, float r, uint32_t colour, int alpha);

}  // namespace gfxgen
