#include "pages/Growth.h"

#include <algorithm>
#include <numeric>

namespace velmora::pages {

namespace {

using Span = std::pair<std::int64_t, std::int64_t>;

bool overlapsAcross(const DesignedExtent& a, const DesignedExtent& b) {
  // A vertical line has no width: it covers the twip it stands on.
  const std::int64_t aRight = std::max(a.right, a.left + 1), bRight = std::max(b.right, b.left + 1);
  return a.left < bRight && b.left < aRight;
}

std::vector<Span> merged(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end());
  std::vector<Span> out;
  for (const Span& s : spans) {
    if (s.second <= s.first) continue;
    if (!out.empty() && s.first <= out.back().second)
      out.back().second = std::max(out.back().second, s.second);
    else
      out.push_back(s);
  }
  return out;
}

// The parts of from that no span of minus covers (both merged).
std::vector<Span> without(const std::vector<Span>& from, const std::vector<Span>& minus) {
  std::vector<Span> out;
  for (Span s : from) {
    for (const Span& m : minus) {
      if (m.second <= s.first || m.first >= s.second) continue;
      if (m.first > s.first) out.emplace_back(s.first, m.first);
      s.first = std::max(s.first, m.second);
      if (s.first >= s.second) break;
    }
    if (s.first < s.second) out.push_back(s);
  }
  return out;
}

}  // namespace

GrowthPlan::GrowthPlan(std::vector<DesignedExtent> extents, std::int64_t height, bool sectionShrinks)
    : extents_(std::move(extents)), pushes_(extents_.size(), 0), tops_(extents_.size(), 0) {
  for (std::size_t i = 0; i < extents_.size(); ++i) tops_[i] = extents_[i].top;
  sectionHeight_ = height;
  unchanged_ = std::none_of(extents_.begin(), extents_.end(), [](const DesignedExtent& e) { return e.change != 0; });
  if (unchanged_) return;

  // Growth, top down: each object is pushed as far as the furthest pushed
  // bottom of the objects above it that overlap it across.
  std::vector<std::size_t> order(extents_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return extents_[a].top < extents_[b].top; });
  std::int64_t bottomPush = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const DesignedExtent& e = extents_[order[k]];
    std::int64_t push = 0;
    for (std::size_t m = 0; m < k; ++m) {
      const std::size_t j = order[m];
      const DesignedExtent& above = extents_[j];
      const std::int64_t reach = pushes_[j] + std::max<std::int64_t>(0, above.change);
      if (reach > push && above.bottom <= e.top && overlapsAcross(above, e)) push = reach;
    }
    pushes_[order[k]] = push;
    bottomPush = std::max(bottomPush, push + std::max<std::int64_t>(0, e.change));
  }

  // Shrinking: the stretches given back that no object keeps.
  std::vector<Span> given, kept;
  for (const DesignedExtent& e : extents_) {
    const std::int64_t designed = e.bottom - e.top;
    const std::int64_t keptHeight = std::max<std::int64_t>(0, designed + std::min<std::int64_t>(0, e.change));
    if (keptHeight < designed) given.emplace_back(e.top + keptHeight, e.bottom);
    kept.emplace_back(e.top, e.top + keptHeight);
  }
  removed_ = without(merged(std::move(given)), merged(std::move(kept)));

  for (std::size_t i = 0; i < extents_.size(); ++i)
    tops_[i] = extents_[i].top + pushes_[i] - removedAbove(extents_[i].top);
  sectionHeight_ = std::max<std::int64_t>(0, height + bottomPush - (sectionShrinks ? removedAbove(height) : 0));
}

std::int64_t GrowthPlan::Height(std::size_t index) const {
  const DesignedExtent& e = extents_[index];
  return std::max<std::int64_t>(0, e.bottom - e.top + e.change);
}

std::int64_t GrowthPlan::removedAbove(std::int64_t y) const {
  std::int64_t taken = 0;
  for (const Span& s : removed_) {
    if (s.first >= y) break;
    taken += std::min(s.second, y) - s.first;
  }
  return taken;
}

std::int64_t GrowthPlan::Moved(std::int64_t y) const {
  if (unchanged_) return y;
  std::int64_t push = 0;
  for (std::size_t i = 0; i < extents_.size(); ++i)
    if (extents_[i].bottom <= y) push = std::max(push, pushes_[i] + std::max<std::int64_t>(0, extents_[i].change));
  return y + push - removedAbove(y);
}

}  // namespace velmora::pages
