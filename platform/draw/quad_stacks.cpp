#include "platform/draw/quad_stacks.h"

#include <algorithm>

#include "platform/draw/composite_stack.h"
#include "platform/draw/recorded_batch.h"

namespace kolvane {

namespace {

bool OpaqueBottom(const QuadDraw& d) {
  return Opaque(d) && d.width >= kStackMinWidth;
}

// How far back among the possible bottoms of a column a draw looks for its
// own: on a field grid it is the first one.
constexpr int kBottomsLookedAt = 4;

// Sorts the draws into groups: a draw joins the group of an earlier opaque
// bottom that holds it (an object, overlay or arrow recorded with only its
// drawn rows lies inside its field's terrain), or starts its own group. The
// possible bottoms are sorted by column, then row, so that a draw finds its
// field's bottom with one binary search.
void GroupDraws(const std::vector<QuadDraw>& draws, StackPlan& plan) {
  const auto before = [&](int a, int b) {
    const QuadDraw& p = draws[static_cast<size_t>(a)];
    const QuadDraw& q = draws[static_cast<size_t>(b)];
    if (p.frameX != q.frameX) return p.frameX < q.frameX;
    if (p.width != q.width) return p.width < q.width;
    if (p.frameY != q.frameY) return p.frameY < q.frameY;
    return a < b;
  };
  plan.bottoms.clear();
  for (size_t i = 0; i < draws.size(); ++i)
    if (OpaqueBottom(draws[i])) plan.bottoms.push_back(static_cast<int>(i));
  std::sort(plan.bottoms.begin(), plan.bottoms.end(), before);
  plan.groups.clear();
  plan.groupOf.resize(draws.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    const QuadDraw& d = draws[i];
    const int self = static_cast<int>(i);
    // The bottoms sorted before this draw, nearest first.
    auto at = std::lower_bound(plan.bottoms.begin(), plan.bottoms.end(), self, before);
    int group = -1;
    for (int looked = 0; looked < kBottomsLookedAt && at != plan.bottoms.begin(); ++looked) {
      const int candidate = *--at;
      const QuadDraw& c = draws[static_cast<size_t>(candidate)];
      if (c.frameX != d.frameX || c.width != d.width) break;
      const int g = plan.groupOf[static_cast<size_t>(candidate)];
      if (candidate < self && plan.groups[static_cast<size_t>(g)].first == candidate &&
          Holds(c, d)) {
        group = g;
        break;
      }
    }
    if (group < 0) {
      group = static_cast<int>(plan.groups.size());
      plan.groups.push_back({self, self, 0, OpaqueBottom(d)});
    }
    plan.groupOf[i] = group;
    StackPlan::Group& g = plan.groups[static_cast<size_t>(group)];
    g.last = self;
    // A stack of more layers than the compositor takes is drawn in bands.
    if (++g.count > kMaxStackLayers) g.stacked = false;
  }
}

// A group stays a stack only when no draw of another group overlapping its
// rectangle comes after the group's bottom. Swept top to bottom: the groups
// whose rectangles still reach the current top row are the only candidates.
void DropOverdrawnGroups(const std::vector<QuadDraw>& draws, StackPlan& plan) {
  auto& groups = plan.groups;
  const auto rect = [&](int g) -> const QuadDraw& {
    return draws[static_cast<size_t>(groups[static_cast<size_t>(g)].first)];
  };
  plan.order.resize(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) plan.order[g] = static_cast<int>(g);
  std::sort(plan.order.begin(), plan.order.end(),
            [&](int a, int b) { return rect(a).frameY < rect(b).frameY; });
  plan.active.clear();
  for (int g : plan.order) {
    const QuadDraw& r = rect(g);
    std::erase_if(plan.active, [&](int a) { return rect(a).frameY + rect(a).height <= r.frameY; });
    for (int a : plan.active) {
      const QuadDraw& o = rect(a);
      if (o.frameX >= r.frameX + r.width || r.frameX >= o.frameX + o.width) continue;
      auto& mine = groups[static_cast<size_t>(g)];
      auto& other = groups[static_cast<size_t>(a)];
      if (other.last > mine.first) mine.stacked = false;
      if (mine.last > other.first) other.stacked = false;
    }
    plan.active.push_back(g);
  }
}

}  // namespace

bool Opaque(const QuadDraw& d) {
  return d.alpha == 255 && !d.quad->Keyed();
}

bool Holds(const QuadDraw& outer, const QuadDraw& inner) {
  return outer.frameX == inner.frameX && outer.width == inner.width &&
         outer.frameY <= inner.frameY && outer.frameY + outer.height >= inner.frameY + inner.height;
}

void PlanStacks(const std::vector<QuadDraw>& draws, StackPlan& plan) {
  GroupDraws(draws, plan);
  DropOverdrawnGroups(draws, plan);
  // Each stack's members, in drawing order.
  plan.starts.clear();
  plan.fill.assign(plan.groups.size(), -1);
  int total = 0;
  for (size_t g = 0; g < plan.groups.size(); ++g) {
    if (!plan.groups[g].stacked) continue;
    plan.starts.push_back(total);
    plan.fill[g] = total;
    total += plan.groups[g].count;
  }
  plan.starts.push_back(total);
  plan.members.resize(static_cast<size_t>(total));
  plan.role.assign(draws.size(), kNotStacked);
  for (size_t i = 0; i < draws.size(); ++i) {
    const auto g = static_cast<size_t>(plan.groupOf[i]);
    if (!plan.groups[g].stacked) continue;
    plan.role[i] = plan.groups[g].first == static_cast<int>(i) ? kStackBottom : kStackLayer;
    plan.members[static_cast<size_t>(plan.fill[g]++)] = static_cast<int>(i);
  }
}

}  // namespace kolvane
