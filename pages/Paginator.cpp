#include "pages/Paginator.h"

#include <algorithm>

#include "pages/PagesError.h"

namespace velmora::pages {

using engine::SectionKind;

Paginator::Paginator(const PageGeometry& geometry, PageTarget* target, std::int64_t footerHeight,
                     std::optional<Block> pageFooter, int totalPages)
    : geometry_(geometry),
      target_(target),
      resolver_(target ? target->Resolver() : nullptr),
      footerHeight_(std::max<std::int64_t>(0, footerHeight)),
      pageFooter_(std::move(pageFooter)),
      totalPages_(totalPages) {
  if (contentBottom() <= geometry_.bodyTop)
    throw PagesError(pages_errnum::kNoPageBody, u"the page footer (" + fromUtf8(std::to_string(footerHeight_)) +
                                                    u" twips) fills the whole page body (" +
                                                    fromUtf8(std::to_string(geometry_.bodyHeight)) + u" twips)");
}

void Paginator::openPage() {
  ++page_;
  current_.items.clear();
  open_ = true;
  hasContent_ = false;
  cursor_ = geometry_.bodyTop;
  if (page_ > 1 && pageHeader_) {
    // The page header is drawn whole, even where it reaches into the footer's
    // space, showing the record of the instance that starts the page.
    pageRecord_ = placing_.get();
    drawPiece(*pageHeader_, 0, pageHeader_->height, cursor_);
    pageRecord_ = nullptr;
    cursor_ += pageHeader_->height;
  }
  // The headers of the groups that go on over this page, outer first.
  if (page_ > 1) {
    for (const auto& [level, header] : repeated_) {
      drawPiece(header, 0, header.height, cursor_);
      cursor_ += header.height;
    }
  }
  contentTop_ = cursor_;
  if (contentBottom() - contentTop_ <= 0)
    throw PagesError(pages_errnum::kNoPageBody,
                     u"the page header and footer leave no room for the report on the page");
}

void Paginator::closePage() {
  if (!open_) return;
  // The page footer shows the last record drawn on the page.
  pageRecord_ = lastOnPage_.get();
  if (pageFooter_) drawPiece(*pageFooter_, 0, std::min(pageFooter_->height, footerHeight_), contentBottom());
  pageRecord_ = nullptr;
  if (target_) target_->Page(page_, current_);
  current_.items.clear();
  open_ = false;
}

void Paginator::newPage() {
  closePage();
  openPage();
}

void Paginator::Place(const engine::SectionInstance& instance, Block block) {
  if (!kept_.empty()) {
    // A group kept together ends at its footer, at the next group of its
    // level or an outer one, or at the end of the report; kept with its
    // first detail, after that detail.
    const bool endsBefore = (instance.kind == SectionKind::GroupHeader && instance.groupLevel <= keptLevel_) ||
                            instance.kind == SectionKind::ReportFooter || instance.kind == SectionKind::PageFooter;
    if (endsBefore) {
      placeKept();
    } else {
      const bool last = (keptMode_ == 2 && instance.kind == SectionKind::Details) ||
                        (instance.kind == SectionKind::GroupFooter && instance.groupLevel <= keptLevel_);
      kept_.push_back({instance.kind, instance.groupLevel, instance.depth,
                       instance.definition ? instance.definition->settings.repeatSection != 0 : false,
                       instance.pageRecord, std::move(block)});
      if (last) placeKept();
      return;
    }
  }
  if (instance.kind == SectionKind::GroupHeader && instance.depth == 0 && instance.definition &&
      instance.definition->settings.groupKeepTogether != 0) {
    keptLevel_ = instance.groupLevel;
    keptMode_ = instance.definition->settings.groupKeepTogether;
    kept_.push_back({instance.kind, instance.groupLevel, instance.depth,
                     instance.definition->settings.repeatSection != 0, instance.pageRecord, std::move(block)});
    return;
  }
  placeOne(instance.kind, instance.groupLevel, instance.depth,
           instance.definition && instance.definition->settings.repeatSection != 0, instance.pageRecord,
           std::move(block));
}

void Paginator::placeKept() {
  std::vector<KeptBlock> kept = std::move(kept_);
  kept_.clear();
  std::int64_t total = 0;
  for (const KeptBlock& k : kept) total += k.block.height;
  if (!open_) openPage();
  const std::int64_t emptyPage = contentBottom() - (geometry_.bodyTop + repeatedHeight());
  if (hasContent_ && !inGrid_ && total > contentBottom() - cursor_ && total <= emptyPage) newPage();
  for (KeptBlock& k : kept) placeOne(k.kind, k.groupLevel, k.depth, k.repeats, k.record, std::move(k.block));
}

void Paginator::placeOne(SectionKind kind, int groupLevel, int depth, bool repeats,
                         std::shared_ptr<const engine::PageRecord> record, Block block) {
  if (record && depth == 0 && kind != SectionKind::PageHeader && kind != SectionKind::PageFooter)
    placing_ = std::move(record);
  switch (kind) {
    case SectionKind::PageHeader:
      if (!open_) openPage();
      // Page 1: below the report header; later pages draw it themselves.
      if (page_ == 1) {
        drawPiece(block, 0, block.height, cursor_);
        cursor_ += block.height;
        if (!hasContent_) contentTop_ = cursor_;
        if (contentBottom() - cursor_ <= 0 && !hasContent_)
          throw PagesError(pages_errnum::kNoPageBody,
                           u"the page header and footer leave no room for the report on the page");
      }
      pageHeader_ = std::move(block);
      return;
    case SectionKind::PageFooter:
      deliveredFooter_ = block;
      if (!pageFooter_ && !target_) return;
      if (!pageFooter_) pageFooter_ = std::move(block);
      return;
    case SectionKind::GroupHeader: {
      // A new group ends the repeating of its own level's header and the inner ones.
      repeated_.erase(repeated_.lower_bound(groupLevel), repeated_.end());
      flow(block);
      if (repeats) repeated_.emplace(groupLevel, std::move(block));
      return;
    }
    case SectionKind::GroupFooter:
      flow(block);
      repeated_.erase(repeated_.lower_bound(groupLevel), repeated_.end());
      return;
    case SectionKind::ReportFooter:
      repeated_.clear();
      flow(block);
      return;
    case SectionKind::Details:
      if (columns_.count > 1 && depth == 0) {
        placeInGrid(block);
        return;
      }
      flow(block);
      return;
    default:
      flow(block);
  }
}

void Paginator::placeInGrid(const Block& block) {
  if (!open_) openPage();
  if (hasContent_ && pendingNewPage_) {
    endGrid();
    newPage();
  }
  pendingNewPage_ = false;
  std::int64_t width = columns_.width;
  if (width <= 0)
    for (const Item& item : block.items)
      if (!item.continuable) width = std::max(width, item.shown.frame.right);
  if (width <= 0) width = geometry_.bodyWidth / columns_.count;
  // The item's pitch; it needs room only for what it prints.
  const std::int64_t height = columns_.height > 0 ? columns_.height : block.height;
  const std::int64_t shown = std::min(block.height, height);
  if (!inGrid_) {
    inGrid_ = true;
    gridTop_ = gridY_ = gridBottom_ = cursor_;
    column_ = 0;
    rowHeight_ = 0;
  }
  // An item that does not fit the rest of the page moves to the next
  // column (down first) or, from the start of a row, to the next page.
  while (gridY_ + shown > contentBottom() && (gridY_ > gridTop_ || hasContent_)) {
    if (columns_.downThenAcross && gridY_ > gridTop_ && column_ + 1 < columns_.count) {
      ++column_;
      gridY_ = gridTop_;
      continue;
    }
    if (!columns_.downThenAcross && column_ != 0) break;
    newPage();
    gridTop_ = gridY_ = gridBottom_ = cursor_;
    column_ = 0;
    rowHeight_ = 0;
  }
  drawPiece(block, 0, shown, gridY_, column_ * (width + columns_.columnSpacing), width);
  if (block.PrintsIn(0, shown)) hasContent_ = true;
  gridBottom_ = std::max(gridBottom_, gridY_ + height);
  if (columns_.downThenAcross) {
    gridY_ += height + columns_.rowSpacing;
  } else {
    rowHeight_ = std::max(rowHeight_, height);
    if (++column_ == columns_.count) {
      column_ = 0;
      gridY_ += rowHeight_ + columns_.rowSpacing;
      rowHeight_ = 0;
    }
  }
  if (block.newPageAfter) pendingNewPage_ = true;
}

void Paginator::endGrid() {
  if (!inGrid_) return;
  inGrid_ = false;
  cursor_ = std::max(cursor_, std::min(gridBottom_, contentBottom()));
}

void Paginator::flow(const Block& block) {
  endGrid();
  if (!open_) openPage();
  // After a page break whose section had nothing left, only what prints starts the new page.
  const bool broken = pendingBreak_ && block.PrintsIn(0, block.height);
  if (hasContent_ && (pendingNewPage_ || block.newPageBefore || broken)) newPage();
  pendingNewPage_ = false;
  if (broken || block.PrintsIn(0, block.height)) pendingBreak_ = false;
  std::int64_t from = 0;
  for (std::int64_t at : block.breaks) {
    if (at > from) {
      flowPart(block, from, at);
      from = at;
    }
    // What is left of the block starts a new page; when no object is left
    // (only blank room or back colour), it is not carried over and whatever
    // comes next starts the new page.
    if (!block.ContentBetween(from, block.height)) {
      pendingBreak_ = true;
      from = block.height;
      break;
    }
    if (hasContent_) newPage();
  }
  if (from < block.height) flowPart(block, from, block.height);
  if (block.newPageAfter) pendingNewPage_ = true;
}

void Paginator::flowPart(const Block& block, std::int64_t from, std::int64_t end) {
  std::int64_t start = from;
  for (;;) {
    const std::int64_t avail = contentBottom() - cursor_;
    const std::int64_t remaining = end - start;
    if (remaining <= avail) {
      drawPiece(block, start, end, cursor_);
      cursor_ += remaining;
      // A blank section (an empty report header) takes its room but does not
      // count as printed: "new page before" after it stays on this page.
      if (block.PrintsIn(start, end)) hasContent_ = true;
      break;
    }
    const std::int64_t emptyPage = contentBottom() - (geometry_.bodyTop + repeatedHeight());
    if (hasContent_ && start == from && block.keepTogether && remaining <= emptyPage) {
      newPage();
      continue;
    }
    // The last place to cut that fits the rest of this page.
    std::int64_t cut = avail > 0 ? block.CutAtOrBefore(start, start + avail) : -1;
    if (cut < 0) {
      if (hasContent_ || avail <= 0) {
        newPage();
        continue;
      }
      cut = start + avail;  // an object taller than an empty page: cut where the page ends
    }
    if (!block.ContentBetween(cut, end)) {
      // Only blank space is left: it ends at the page's end.
      drawPiece(block, start, cut, cursor_);
      cursor_ = contentBottom();
      if (block.PrintsIn(start, cut)) hasContent_ = true;
      break;
    }
    drawPiece(block, start, cut, cursor_);
    start = cut;
    newPage();
  }
}

std::int64_t Paginator::repeatedHeight() const {
  std::int64_t height = pageHeader_ ? pageHeader_->height : 0;
  for (const auto& [level, header] : repeated_) height += header.height;
  return height;
}

void Paginator::drawPiece(const Block& block, std::int64_t from, std::int64_t to, std::int64_t y, std::int64_t dx,
                          std::int64_t width) {
  if (placing_ && !pageRecord_ && to > from) lastOnPage_ = placing_;
  if (!target_ || to <= from) return;
  const Rect64 visible{width > 0 ? 0 : INT32_MIN, from, width > 0 ? width : INT32_MAX, to};
  const engine::PageContext page{page_, totalPages_ > 0 ? totalPages_ : page_, pageRecord_};
  const Point origin{geometry_.bodyLeft + dx, y - from};
  for (const Item& item : block.items) {
    std::optional<DisplayItem> placed = ShowOnPage(item, visible, origin, page);
    if (!placed) continue;
    if (resolver_) {
      if (auto* text = std::get_if<TextRun>(&placed->content)) {
        text->font.family = resolver_->ResolveFamily(text->font.family);
      } else if (auto* picture = std::get_if<PictureShape>(&placed->content)) {
        if (!resolver_->Decodes(*picture)) placed->content = Frame{};
      }
    }
    current_.items.push_back(std::move(*placed));
  }
}

void Paginator::Finish() {
  if (!kept_.empty()) placeKept();
  endGrid();
  if (!open_ && page_ == 0) openPage();
  closePage();
}

}  // namespace velmora::pages
