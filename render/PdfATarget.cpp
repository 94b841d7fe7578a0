/*
 * Draws display pages into a PDF through a chain: items_ paints on painter_, which draws on
 * writer_, which writes to file_. Pages arrive one by one through Page, and the result appears
 * under its final name only if Commit succeeds; destruction without it discards the file.
 */
#include "render/PdfATarget.h"

#include "pages/PagesError.h"
#include "pages/qt/PdfTarget.h"

namespace velmora::render {

namespace {
[[noreturn]] void cannotWrite(const QString& path, const QString& why) {
  throw pages::PagesError(pages::pages_errnum::kCannotWrite,
                          u"cannot write " + path.toStdU16String() + u": " + why.toStdU16String());
}
}  // namespace

PdfATarget::PdfATarget(const QString& path, const pages::PageGeometry& geometry, const QString& title,
                       pages::Notes& notes)
    : path_(path), file_(path), items_(notes) {
  if (!file_.open(QIODevice::WriteOnly)) cannotWrite(path, file_.errorString());
  writer_ = std::make_unique<QPdfWriter>(&file_);
  writer_->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
  writer_->setPageLayout(QPageLayout(pages::PageSizeOf(geometry),
                                     geometry.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
  // One device unit per twip.
  writer_->setResolution(1440);
  writer_->setTitle(title);
  writer_->setCreator(QStringLiteral("Velmora"));
}

PdfATarget::~PdfATarget() {
  // The painter must end while its writer still exists.
  if (painter_.isActive()) painter_.end();
  file_.cancelWriting();
}

void PdfATarget::Page(int, const pages::DisplayPage& page) {
  // Beginning the painter already opens the first page, so newPage is for later ones: three pages
  // take one begin and two newPage calls.
  if (!started_) {
    if (!painter_.begin(writer_.get())) cannotWrite(path_, QStringLiteral("the PDF writer did not start"));
    started_ = true;
  } else {
    writer_->newPage();
  }
  items_.Paint(painter_, page);
}

void PdfATarget::Commit() {
  // Ending the painter writes the rest of the document, so it comes before the error check and the
  // rename.
  if (painter_.isActive()) painter_.end();
  if (file_.error() != QFileDevice::NoError) cannotWrite(path_, file_.errorString());
  if (!file_.commit()) cannotWrite(path_, file_.errorString());
}

}  // namespace velmora::render
