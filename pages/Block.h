// A laid-out section instance: what one section instance of the main report
// prints, with its subreports' contents in place, as drawable items in
// twips from the instance's top left corner.
//
// A block is what the paginator places. It may be placed whole or, when it
// does not fit, cut at a y where no object runs across (between rows of
// objects, between two of a subreport's section instances). Only section
// back colours and subreport frames may be cut; they are drawn on both
// pages, each part clipped to its page.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QColor>
#include <QString>

#include "designer/inhouse/Objects.h"
#include "designer/inhouse/Sections.h"
#include "engine/ReportRun.h"

namespace velmora::pages {

struct Rect64 {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  Rect64 Intersected(const Rect64& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  Rect64 Translated(std::int64_t dx, std::int64_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

// One drawable thing: an object of a section instance, or a section's back colour.
struct Item {
  // The object drawn; nullptr for a section back colour (fill only).
  const designer::inhouse::InHouseObject* object = nullptr;
  // The object's frame (for a line: its bounding box from start to end).
  Rect64 frame;
  // Drawing is clipped to this (the section's band, a fixed-size subreport's box).
  Rect64 clip;
  // Text and field objects: what they show; field objects also the value (alignment).
  QString text;
  bool numeric = false;
  // Field objects whose value depends on the page.
  std::shared_ptr<const engine::PageDependentValue> pageDependent;
  // Section back colour items: the colour.
  QColor fill;
  // Part of the frame of a subreport or a section band: may be cut by a page break.
  bool continuable = false;
};

struct Block {
  std::int64_t height = 0;
  std::vector<Item> items;
  // Spans [top, bottom) that must not be cut: the objects' extents (and
  // kept-together subreport sections), merged, ascending.
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  bool keepTogether = false;
  bool newPageBefore = false;
  bool newPageAfter = false;

  // Adds other's items moved down by dy and right by dx.
  void Append(const Block& other, std::int64_t dx, std::int64_t dy);
  // Computes spans from the items that may not be cut and the extra spans given.
  void FindSpans(std::vector<std::pair<std::int64_t, std::int64_t>> extra);
  // The last y in (from, limit] where the block may be cut, or -1 when there is none.
  std::int64_t CutAtOrBefore(std::int64_t from, std::int64_t limit) const;
  // Whether anything prints in [from, to): an object or a back colour.
  bool PrintsIn(std::int64_t from, std::int64_t to) const;
  // Whether anything that must not be cut lies at or below y.
  bool ContentBelow(std::int64_t y) const;
};

}  // namespace velmora::pages
