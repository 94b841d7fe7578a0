/*
 * Draws each page into an in-memory image and saves it as a numbered PNG in the target folder. The
 * constructor turns away a bad resolution or folder before a page is drawn. Each Page call stands
 * alone, with its own image, painter and file, so there is no closing step after the last page.
 */
#include "pages/qt/PngTarget.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "pages/PagesError.h"

namespace velmora::pages {

PngTarget::PngTarget(const QString& folder, const PageGeometry& geometry, int dpi, Notes& notes)
    : folder_(folder), geometry_(geometry), dpi_(dpi), items_(notes) {
  if (dpi < 10 || dpi > 1200)
    throw PagesError(pages_errnum::kBadDpi,
                     u"resolution " + fromUtf8(std::to_string(dpi)) + u" dpi is outside 10 to 1200");
  const QFileInfo info(folder);
  if (!info.isDir())
    throw PagesError(pages_errnum::kCannotWrite, u"cannot write pages to " + folder.toStdU16String() +
                                                     u": no such folder");
  if (!info.isWritable())
    throw PagesError(pages_errnum::kCannotWrite, u"cannot write pages to " + folder.toStdU16String() +
                                                     u": the folder is not writable");
}

QString PngTarget::PagePath(int number) const {
  return QDir(folder_).filePath(QStringLiteral("page-%1.png").arg(number, 4, 10, QLatin1Char('0')));
}

void PngTarget::Page(int number, const DisplayPage& page) {
  // Display lists are in twips, 1440 to the inch. At 96 dpi a Letter page of 12240 x 15840 twips
  // becomes 816 x 1056 pixels.
  const double scale = dpi_ / 1440.0;
  QImage image(int(std::lround(geometry_.paperWidth * scale)), int(std::lround(geometry_.paperHeight * scale)),
               QImage::Format_RGB32);
  image.setDotsPerMeterX(int(std::lround(dpi_ / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dpi_ / 0.0254)));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  items_.Paint(painter, page);
  painter.end();
  const QString path = PagePath(number);
  QSaveFile file(path);
  // The image reaches its final name only at commit, so if opening, encoding or renaming fails, an
  // earlier file of that name stays as it was.
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    throw PagesError(pages_errnum::kCannotWrite, u"cannot write " + path.toStdU16String() + u": " +
                                                     file.errorString().toStdU16String());
}

}  // namespace velmora::pages
