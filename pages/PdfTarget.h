// Pages written to a PDF file: vector drawing, fonts embedded, text selectable.
//
// The file is written to a temporary file beside the target and renamed
// into place when the last page is done, so a failed run leaves no partial
// PDF behind and an existing file stays as it was.
#pragma once

#include <memory>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"

namespace velmora::pages {

class PdfTarget final : public PageTarget {
 public:
  // Opens the temporary file. Throws PagesError kCannotWrite naming path
  // when its folder is missing or not writable.
  PdfTarget(const QString& path, const PageGeometry& geometry, const QString& title);
  ~PdfTarget() override;
  QPainter* BeginPage(int number) override;
  void EndPage() override;
  // Ends the document and renames it into place. Throws PagesError kCannotWrite.
  void Commit();

 private:
  QString path_;
  QSaveFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  bool started_ = false;
};

// The page size of geometry for Qt (a custom size in points, turned as printed).
QPageSize PageSizeOf(const PageGeometry& geometry);

}  // namespace velmora::pages
