// A laid-out section instance: what one section instance of the main report
// prints, with its subreports' contents in place, as display items in twips
// from the instance's top left corner.
//
// A block is what the paginator places. It may be placed whole or, when it
// does not fit, cut at a y where no object runs across (between rows of
// objects, between two of a subreport's section instances). Only section
// back colours and subreport frames may be cut; they are drawn on both
// pages, each part clipped to its page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ReportRun.h"
#include "pages/DisplayList.h"

namespace velmora::pages {

// One drawable thing: an object of a section instance, or a section's back colour.
struct Item {
  // What it draws, in the block's coordinates (frame, clip, text box, line
  // ends); origin unused. Its clip is the section's band or a fixed-size
  // subreport's box.
  DisplayItem shown;
  // How far the drawing can reach beyond the frame (pens, shadow), in twips.
  std::int64_t overhang = kHairline;
  // Field objects whose value depends on the page: the text of each page.
  std::shared_ptr<const engine::PageDependentValue> pageDependent;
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
  // Where page-break controls break the page, ascending (a break at the
  // block's height breaks after it).
  std::vector<std::int64_t> breaks;

  // Adds other's items moved down by dy and right by dx, taking them from
  // other (which keeps no items).
  void Append(Block&& other, std::int64_t dx, std::int64_t dy);
  // Computes spans from the items that may not be cut and the extra spans given.
  void FindSpans(std::vector<std::pair<std::int64_t, std::int64_t>> extra);
  // The last y in (from, limit] where the block may be cut, or -1 when there is none.
  std::int64_t CutAtOrBefore(std::int64_t from, std::int64_t limit) const;
  // Whether anything prints in [from, to): an object or a back colour.
  bool PrintsIn(std::int64_t from, std::int64_t to) const;
  // Whether anything that must not be cut lies in [from, to).
  bool ContentBetween(std::int64_t from, std::int64_t to) const;
};

// What item shows of itself on a page, or nothing: the part of the block
// from visible.top to visible.bottom is placed with the block's top left
// corner at origin on the page, and page gives the page-dependent texts.
// The result is in page coordinates, clipped to the visible part; a text or
// picture whose frame lies outside it keeps only its decorations.
std::optional<DisplayItem> ShowOnPage(const Item& item, const Rect64& visible, Point origin,
                                      const engine::PageContext& page);

}  // namespace velmora::pages
