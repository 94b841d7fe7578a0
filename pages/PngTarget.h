// Pages written as PNG files, one per page: DIR/page-0001.png, page-0002.png, ...
// (four digits, more when a report has 10,000 pages or more).
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"

namespace velmora::pages {

class PngTarget final : public PageTarget {
 public:
  // Throws PagesError kBadDpi for a resolution outside 10..1200, kCannotWrite
  // when folder is missing or not writable.
  PngTarget(const QString& folder, const PageGeometry& geometry, int dpi);
  QPainter* BeginPage(int number) override;
  // Writes the page's file. Throws PagesError kCannotWrite.
  void EndPage() override;
  // The file of page number.
  QString PagePath(int number) const;

 private:
  QString folder_;
  PageGeometry geometry_;
  int dpi_;
  int number_ = 0;
  QImage image_;
  QPainter painter_;
};

}  // namespace velmora::pages
