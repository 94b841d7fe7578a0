// Paints display items with QPainter, in twips: the one drawing code of the
// PDF, PNG and preview targets.
//
// Text: font, colour, alignment, words wrapped inside the box, clipped to
// it. Every object: back colour, border sides in their line style and the
// border colour, drop shadow. Lines and boxes: colour, style, width, fill.
// Pictures: cropped and scaled, clipped to their frame.
//
// It is also the targets' ContentResolver: fonts resolve through
// FontResolver, and pictures decode once per image (kept for every page).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QImage>

#include "pages/DisplayList.h"
#include "pages/Notes.h"
#include "pages/PageTarget.h"
#include "pages/TextMeasure.h"
#include "pages/qt/FontResolver.h"

class QPainter;

namespace velmora::pages {

class DisplayListPainter final : public ContentResolver, public TextMeasure {
 public:
  explicit DisplayListPainter(Notes& notes) : notes_(notes), fonts_(notes) {}
  // Paints every item of page in order, painter mapping twips to the device.
  void Paint(QPainter& painter, const DisplayPage& page);
  void Paint(QPainter& painter, const DisplayItem& item);

  const Text& ResolveFamily(const Text& family) override { return fonts_.Family(family); }
  bool Decodes(const PictureShape& picture) override { return image(picture) != nullptr; }
  // Measured with the font that prints the run, wrapped as drawText wraps it.
  std::int64_t WrappedHeight(const TextRun& run) override;
  FontResolver& Fonts() { return fonts_; }

 private:
  // The decoded picture, or nullptr (noted) when its bytes do not decode.
  const QImage* image(const PictureShape& picture);
  void paintPicture(QPainter& painter, const PictureShape& picture, const Rect64& frame);

  Notes& notes_;
  FontResolver fonts_;
  // By the shared bytes (kept alive here) and their format.
  std::map<std::pair<const std::string*, std::string>, std::pair<std::shared_ptr<const std::string>, QImage>>
      images_;
};

}  // namespace velmora::pages
