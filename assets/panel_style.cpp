/*
 * Fills the whole area with the frame colour, then covers all but a rim: 200 x 50 leaves 190 x 40
 * inside.
 */
#include "assets/assets.h"
#include "assets/catalogue.h"

namespace kolvane {

void DrawPanelStyle(Canvas& canvas, int width, int height) {
  canvas.FillBox(0, 0, width, height, kPanelFrame);
  canvas.FillBox(kPanelInset, kPanelInset, width - 2 * kPanelInset, height - 2 * kPanelInset,
                 kPanelInside);
}

}  // namespace kolvane
