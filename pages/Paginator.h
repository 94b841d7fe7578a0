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
//   page, and one taller than a whole page body is cut at the page's end.
//
// Each finished page goes to the target as its display list.
#pragma once

#include <optional>

#include "engine/ReportRun.h"
#include "pages/Block.h"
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

  int Pages() const { return page_; }
  // The page footer the run delivered, for the next pass.
  const std::optional<Block>& DeliveredFooter() const { return deliveredFooter_; }

 private:
  void openPage();
  void closePage();
  void newPage();
  void flow(const Block& block);
  void drawPiece(const Block& block, std::int64_t from, std::int64_t to, std::int64_t y);
  std::int64_t contentBottom() const { return geometry_.BodyBottom() - footerHeight_; }

  PageGeometry geometry_;
  PageTarget* target_;
  ContentResolver* resolver_;
  DisplayPage current_;
  std::int64_t footerHeight_;
  std::optional<Block> pageFooter_;
  std::optional<Block> deliveredFooter_;
  std::optional<Block> pageHeader_;
  int totalPages_;
  int page_ = 0;
  bool open_ = false;
  bool hasContent_ = false;
  bool pendingNewPage_ = false;
  std::int64_t cursor_ = 0;
  std::int64_t contentTop_ = 0;
  // The records the page header and footer show: the one of the instance
  // being placed (the first on a new page), the last one drawn on this page,
  // and the one drawPiece hands to page-dependent values (null: their own).
  std::shared_ptr<const engine::PageRecord> placing_, lastOnPage_;
  const engine::PageRecord* pageRecord_ = nullptr;
};

}  // namespace velmora::pages
