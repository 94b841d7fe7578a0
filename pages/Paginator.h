// Places the blocks of a run on pages, as Access prints a report:
//
// - the report header at the top of page 1, the page header below it and at
//   the top of every later page, the page footer at the bottom of every page
//   (the space it needs is kept free on every page);
// - group headers, details, group footers and the report footer flowing down
//   the page body;
// - "new page before" starts a new page unless nothing but the page header is
//   on the current one; "new page after" makes whatever follows start a new page;
// - "keep together" moves an instance that does not fit the rest of the page
//   to a new page, when it fits an empty one;
// - an instance that does not fit is cut at its last break position that
//   fits (between rows of objects, between a subreport's sections) and goes on
//   at the top of the next page; one with no such position moves to the next
//   page, and one taller than a whole page body is cut at the page's end;
// - a page-break control ends the page where it stands in its section;
// - a group header that repeats is drawn again below the page header of
//   every later page its group goes on to;
// - a group kept together (its header's groupKeepTogether: 1 the whole
//   group, 2 the header with its first detail) that does not fit the rest
//   of the page starts a new one, when it fits an empty page.
//
// - in a report with columns (a sheet of labels), the details are laid out
//   as a grid of items of the columns' width and height (the width of the
//   section's objects, the section's height, when not given): across, then
//   down, or down each column, then across; another section ends the grid
//   and goes on below its lowest item.
//
// Each finished page goes to the target as its display list.
#pragma once

#include <map>
#include <optional>

#include "engine/ReportRun.h"
#include "pages/Block.h"
#include "pages/Columns.h"
#include "pages/DisplayList.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"

namespace velmora::pages {

class Paginator {
 public:
  // target: where finished pages go; nullptr when pages are only counted.
  // footerHeight: the space kept for the page footer on every page.
  // pageFooter: the footer drawn on every page (unset: drawn when the run delivers one, at the end).
  // totalPages: the value of TotalPageCount (0 while unknown: pages so far).
  Paginator(const PageGeometry& geometry, PageTarget* target, std::int64_t footerHeight,
            std::optional<Block> pageFooter, int totalPages);

  // One finished instance of the main report.
  void Place(const engine::SectionInstance& instance, Block block);
  // Ends the last page (a report that printed nothing still has one page).
  void Finish();

  // Lays the main report's details out in columns (see above); count 1: one after the other.
  void SetColumns(const ColumnLayout& columns) { columns_ = columns; }

  int Pages() const { return page_; }
  // The page footer the run delivered, for the next pass.
  const std::optional<Block>& DeliveredFooter() const { return deliveredFooter_; }

 private:
  void openPage();
  void closePage();
  void newPage();
  void flow(const Block& block);
  // Places the part [from, end) of block, cut over pages where it must be.
  void flowPart(const Block& block, std::int64_t from, std::int64_t end);
  // What the top of a later page holds before the report goes on: the page
  // header and the repeated group headers.
  std::int64_t repeatedHeight() const;
  // Draws [from, to) of block at y on the page, dx right of the body's left
  // edge; width > 0: clipped to that width.
  void drawPiece(const Block& block, std::int64_t from, std::int64_t to, std::int64_t y, std::int64_t dx = 0,
                 std::int64_t width = 0);
  // Places one instance's block.
  // record: the record the page header and footer show while this block
  // is the last placed (null: the one before stays).
  void placeOne(engine::SectionKind kind, int groupLevel, int depth, bool repeats,
                std::shared_ptr<const engine::PageRecord> record, Block block);
  // Places the blocks of a group kept together: on a new page when they do
  // not fit the rest of this one and fit an empty one.
  void placeKept();
  // Places a detail as the next item of the columns' grid.
  void placeInGrid(const Block& block);
  // Ends the grid: what follows goes on below its lowest item.
  void endGrid();
  std::int64_t contentBottom() const { return geometry_.BodyBottom() - footerHeight_; }

  PageGeometry geometry_;
  PageTarget* target_;
  ContentResolver* resolver_;
  DisplayPage current_;
  std::int64_t footerHeight_;
  std::optional<Block> pageFooter_;
  std::optional<Block> deliveredFooter_;
  std::optional<Block> pageHeader_;
  // The headers that repeat at the top of each new page, by group level.
  std::map<int, Block> repeated_;
  int totalPages_;
  int page_ = 0;
  bool open_ = false;
  bool hasContent_ = false;
  bool pendingNewPage_ = false;
  // A page break with nothing after it in its section: the next instance that prints starts a new page.
  bool pendingBreak_ = false;
  std::int64_t cursor_ = 0;
  std::int64_t contentTop_ = 0;
  // The records the page header and footer show: the one of the instance
  // being placed (the first on a new page), the last one drawn on this page,
  // and the one drawPiece hands to page-dependent values (null: their own).
  std::shared_ptr<const engine::PageRecord> placing_, lastOnPage_;
  const engine::PageRecord* pageRecord_ = nullptr;
  ColumnLayout columns_;
  // The blocks of a group kept together, held until the group (or its first
  // detail) is complete; the group's level and how it is kept (1 whole, 2
  // with its first detail).
  struct KeptBlock {
    engine::SectionKind kind;
    int groupLevel, depth;
    bool repeats;
    std::shared_ptr<const engine::PageRecord> record;
    Block block;
  };
  std::vector<KeptBlock> kept_;
  int keptLevel_ = 0, keptMode_ = 0;
  // The grid of the columns on the current page: whether one is open, its
  // top, the column of the next item, that column's next y (down first) or
  // the current row's top and height (across first), and its lowest bottom.
  bool inGrid_ = false;
  std::int64_t gridTop_ = 0, gridY_ = 0, rowHeight_ = 0, gridBottom_ = 0;
  int column_ = 0;
};

}  // namespace velmora::pages
