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
  switch (instance.kind) {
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
    default:
      if (instance.pageRecord && instance.depth == 0) placing_ = instance.pageRecord;
      flow(block);
  }
}

void Paginator::flow(const Block& block) {
  if (!open_) openPage();
  if (hasContent_ && (pendingNewPage_ || block.newPageBefore)) newPage();
  pendingNewPage_ = false;
  std::int64_t start = 0;
  for (;;) {
    const std::int64_t avail = contentBottom() - cursor_;
    const std::int64_t remaining = block.height - start;
    if (remaining <= avail) {
      drawPiece(block, start, block.height, cursor_);
      cursor_ += remaining;
      // A blank section (an empty report header) takes its room but does not
      // count as printed: "new page before" after it stays on this page.
      if (block.PrintsIn(start, block.height)) hasContent_ = true;
      break;
    }
    const std::int64_t emptyPage = contentBottom() - (geometry_.bodyTop + (pageHeader_ ? pageHeader_->height : 0));
    if (hasContent_ && start == 0 && block.keepTogether && remaining <= emptyPage) {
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
    if (!block.ContentBelow(cut)) {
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
  if (block.newPageAfter) pendingNewPage_ = true;
}

void Paginator::drawPiece(const Block& block, std::int64_t from, std::int64_t to, std::int64_t y) {
  if (placing_ && !pageRecord_ && to > from) lastOnPage_ = placing_;
  if (!target_ || to <= from) return;
  const Rect64 visible{INT32_MIN, from, INT32_MAX, to};
  const engine::PageContext page{page_, totalPages_ > 0 ? totalPages_ : page_, pageRecord_};
  const Point origin{geometry_.bodyLeft, y - from};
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
  if (!open_ && page_ == 0) openPage();
  closePage();
}

}  // namespace velmora::pages
