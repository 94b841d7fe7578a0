// Pages written as PNG files, one per page: DIR/page-0001.png, page-0002.png, ...
// (four digits, more when a report has 10,000 pages or more).
#pragma once

#include <QString>

#include "pages/Notes.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"
#include "pages/qt/DisplayListPainter.h"

namespace velmora::pages {

class PngTarget final : public PageTarget {
 public:
  // Throws PagesError kBadDpi for a resolution outside 10..1200, kCannotWrite
  // when folder is missing or not writable. Notes about fonts and pictures go to notes.
  PngTarget(const QString& folder, const PageGeometry& geometry, int dpi, Notes& notes);
  // Draws the page and writes its file. Throws PagesError kCannotWrite.
  void Page(int number, const DisplayPage& page) override;
  ContentResolver* Resolver() override { return &items_; }
  TextMeasure* Measure() override { return &items_; }
  // The file of page number.
  QString PagePath(int number) const;

 private:
  QString folder_;
  PageGeometry geometry_;
  int dpi_;
  DisplayListPainter items_;
};

}  // namespace velmora::pages
