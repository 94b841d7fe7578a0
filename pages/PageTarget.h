// Where pages go: a PDF file, PNG files, a printer or the preview, or
// nowhere (the first pass, which only counts them).
#pragma once

class QPainter;

namespace velmora::pages {

class PageTarget {
 public:
  virtual ~PageTarget() = default;
  // Starts page number (from 1). Returns the painter to draw it with, in
  // twips from the sheet's top left corner, or nullptr when pages are only
  // counted. Throws PagesError when the page cannot be made.
  virtual QPainter* BeginPage(int number) = 0;
  // Ends the page begun last.
  virtual void EndPage() = 0;
};

// Counts pages and draws nothing.
class CountingTarget final : public PageTarget {
 public:
  QPainter* BeginPage(int) override { return nullptr; }
  void EndPage() override {}
};

}  // namespace velmora::pages
