// Where the objects of a section instance go when some of them grow or
// shrink, as Access lays a section out:
//
// - a growing object pushes down every object that starts at or below its
//   bottom edge and overlaps it horizontally, and those push on in turn;
//   objects beside it stay;
// - a shrinking object gives back the height it does not need; a stretch of
//   the section is taken out, moving everything below it up, only where
//   every object across it shrinks away (a blank address line between two
//   others), never where an object that keeps its height stands;
// - the section grows by the most any object pushes its bottom down, and,
//   when it can shrink, gives back the stretches taken out.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::pages {

// An object as designed, and by how much its height changes (+ grows, - shrinks).
struct DesignedExtent {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  std::int64_t change = 0;
};

class GrowthPlan {
 public:
  // extents in the section's object order; height: the section's as designed.
  GrowthPlan(std::vector<DesignedExtent> extents, std::int64_t height, bool sectionShrinks);

  // Whether nothing changes: every object where it was designed.
  bool Unchanged() const { return unchanged_; }
  std::int64_t Top(std::size_t index) const { return tops_[index]; }
  std::int64_t Height(std::size_t index) const;
  std::int64_t SectionHeight() const { return sectionHeight_; }
  // Where a mark across the whole width at design height y goes (a page break).
  std::int64_t Moved(std::int64_t y) const;

 private:
  // How far the stretches taken out above y move y up.
  std::int64_t removedAbove(std::int64_t y) const;

  std::vector<DesignedExtent> extents_;
  std::vector<std::int64_t> pushes_;  // how far each object is pushed down by growth above it
  std::vector<std::int64_t> tops_;
  std::vector<std::pair<std::int64_t, std::int64_t>> removed_;  // stretches taken out, ascending, disjoint
  std::int64_t sectionHeight_ = 0;
  bool unchanged_ = true;
};

}  // namespace velmora::pages
