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

#include "pages/Notes.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"
#include "pages/qt/DisplayListPainter.h"

namespace velmora::pages {

// Which PDF a target writes: the plain PDF, or PDF/A-1b for archiving (Qt's
// writer then embeds every font, writes the XMP metadata and the sRGB output
// intent, and draws without transparency).
enum class PdfKind { Plain, ArchivalA1b };

class PdfTarget final : public PageTarget {
 public:
  // Opens the temporary file. Throws PagesError kCannotWrite naming path
  // when its folder is missing or not writable. Notes about fonts and
  // pictures go to notes.
  PdfTarget(const QString& path, const PageGeometry& geometry, const QString& title, Notes& notes,
            PdfKind kind = PdfKind::Plain);
  ~PdfTarget() override;
  void Page(int number, const DisplayPage& page) override;
  ContentResolver* Resolver() override { return &items_; }
  TextMeasure* Measure() override { return &items_; }
  // Ends the document and renames it into place. Throws PagesError kCannotWrite.
  void Commit();

 private:
  QString path_;
  QSaveFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  DisplayListPainter items_;
  bool started_ = false;
};

// The page size of geometry for Qt (a custom size in points, turned as printed).
QPageSize PageSizeOf(const PageGeometry& geometry);

}  // namespace velmora::pages
