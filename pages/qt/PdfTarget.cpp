/*
 * Writes display pages to a PDF file, one PDF page for each Page call. The constructor opens the
 * file and fixes the layout, and Commit finishes the document and puts the file in place.
 * Destroying the target without Commit discards the output.
 */
#include "pages/qt/PdfTarget.h"

#include "pages/PagesError.h"

namespace velmora::pages {

namespace {
[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
  throw PagesError(pages_errnum::kCannotWrite,
                   u"cannot write " + path.toStdU16String() + u": " + why.toStdU16String());
}
}  // namespace

QPageSize PageSizeOf(const PageGeometry& geometry) {
  // Portrait size; the layout's orientation turns it.
  const double w = std::min(geometry.paperWidth, geometry.paperHeight) / 20.0;
  // Twips to points: 12240 x 15840 becomes 612 x 792, and a landscape sheet of 15840 x 12240 gives
  // the same size.
  const double h = std::max(geometry.paperWidth, geometry.paperHeight) / 20.0;
  return QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

PdfTarget::PdfTarget(const QString& path, const PageGeometry& geometry, const QString& title, Notes& notes,
                     PdfKind kind)
    : path_(path), file_(path), items_(notes) {
  if (!file_.open(QIODevice::WriteOnly)) cannotWrite(path, file_.errorString());
  writer_ = std::make_unique<QPdfWriter>(&file_);
  if (kind == PdfKind::ArchivalA1b) writer_->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
  writer_->setPageLayout(QPageLayout(PageSizeOf(geometry),
                                     geometry.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
  // One device unit per twip.
  writer_->setResolution(1440);
  writer_->setTitle(title);
  writer_->setCreator(QStringLiteral("Velmora"));
}

PdfTarget::~PdfTarget() {
  // The painter must end while the writer and file it draws on still exist.
  if (painter_.isActive()) painter_.end();
  file_.cancelWriting();
}

void PdfTarget::Page(int, const DisplayPage& page) {
  // Starting the painter already opens the first page, so newPage is called only from the second
  // on; otherwise the document would begin with a blank page.
  if (!started_) {
    if (!painter_.begin(writer_.get())) cannotWrite(path_, QStringLiteral("the PDF writer did not start"));
    started_ = true;
  } else {
    writer_->newPage();
  }
  items_.Paint(painter_, page);
}

void PdfTarget::Commit() {
  // Ending the painter writes the rest of the document, so errors are checked only after it.
  if (painter_.isActive()) painter_.end();
  if (file_.error() != QFileDevice::NoError) cannotWrite(path_, file_.errorString());
  if (!file_.commit()) cannotWrite(path_, file_.errorString());
}

}  // namespace velmora::pages
