// Which recorded quads of a batch form stacks (composite_stack.h): a quad
// that is opaque and has no key pixels (a field's terrain) and the quads
// drawn after it inside its rectangle, in its very columns, with nothing
// else drawn over the rectangle after the bottom one. A stack
// is then composited on its own, straight into the frame, and the band
// buffer leaves its rectangle alone. Quads drawn before the stack's bottom
// and reaching into its rectangle never show there; the rest of them is
// drawn as usual. Used by the quad compositor (batch_planner.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace kolvane {

struct QuadDraw;

enum StackRole : uint8_t { kNotStacked = 0, kStackBottom = 1, kStackLayer = 2 };

struct StackPlan {
  std::vector<uint8_t> role;  // per recorded draw
  std::vector<int> members;   // draw indices, stack after stack, each in drawing order
  std::vector<int> starts;    // stack s is members[starts[s], starts[s + 1])

  // Reused from one batch to the next.
  struct Group {
    int first = 0;  // the group's first and last draw
    int last = 0;
    int count = 0;
    bool stacked = false;
  };
  std::vector<Group> groups;
  std::vector<int> groupOf;  // per draw
  std::vector<int> bottoms;  // the draws that could be a stack's bottom
  std::vector<int> order;    // groups by their top row
  std::vector<int> active;
  std::vector<int> fill;
};

// Plans the stacks of `draws` (RecordQuadDraw's clipped draws).
void PlanStacks(const std::vector<QuadDraw>& draws, StackPlan& plan);

// Whether `outer` covers every pixel of `inner` in the same columns, as a
// stack's bottom must cover its layers.
bool Holds(const QuadDraw& outer, const QuadDraw& inner);

// Whether the draw hides whatever lies beneath it: alpha 255 and no key
// pixels.
bool Opaque(const QuadDraw& d);

}  // namespace kolvane
