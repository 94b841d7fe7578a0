// Pages written to a PDF/A-1b file: the PDF output of -o with --pdf-a.
//
// Qt's PDF writer in its PDF/A-1b mode embeds every font, writes the XMP
// metadata (title, creator, dates) and the sRGB output intent, and draws
// without transparency. Like the plain PDF, the file is written under a
// temporary name beside the target and renamed into place by Commit.
//
// pages::PdfTarget writes the plain PDF and has no way to choose the PDF
// version; this target is the same drawing with the version set.
#pragma once

#include <memory>

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "pages/Notes.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"
#include "pages/qt/DisplayListPainter.h"

namespace velmora::render {

class PdfATarget final : public pages::PageTarget {
 public:
  // Opens the temporary file. Throws PagesError kCannotWrite naming path
  // when its folder is missing or not writable.
  PdfATarget(const QString& path, const pages::PageGeometry& geometry, const QString& title, pages::Notes& notes);
  ~PdfATarget() override;
  void Page(int number, const pages::DisplayPage& page) override;
  pages::ContentResolver* Resolver() override { return &items_; }
  // Ends the document and renames it into place. Throws PagesError kCannotWrite.
  void Commit();

 private:
  QString path_;
  QSaveFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  pages::DisplayListPainter items_;
  bool started_ = false;
};

}  // namespace velmora::render
