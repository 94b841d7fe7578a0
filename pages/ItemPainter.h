// Draws the items of a block with QPainter, in twips.
//
// Text and field objects: font, colour, horizontal alignment (default:
// numbers and dates right, other text left), words wrapped inside the box,
// clipped to it. Every object: back colour, border sides in their line style
// and the border colour, drop shadow. Lines and boxes: colour, style,
// thickness, fill. Pictures: scaled and cropped, clipped to their box.
#pragma once

#include <map>

#include <QImage>

#include "engine/ReportRun.h"
#include "pages/Block.h"
#include "pages/FontResolver.h"
#include "pages/Notes.h"

class QPainter;

namespace velmora::pages {

// Line width of a border side and of a hairline, in twips (one pixel at 96 dpi).
constexpr std::int64_t kHairline = 15;
// How far a drop shadow lies right of and below its object, in twips.
constexpr std::int64_t kShadowOffset = 60;

class ItemPainter {
 public:
  explicit ItemPainter(Notes& notes) : notes_(notes), fonts_(notes) {}
  virtual ~ItemPainter() = default;
  // Draws item, moved by (dx, dy), showing only what lies inside visible
  // (in the item's own coordinates). page gives page-dependent values.
  virtual void Draw(QPainter& painter, const Item& item, std::int64_t dx, std::int64_t dy, const Rect64& visible,
                    const engine::PageContext& page);
  FontResolver& Fonts() { return fonts_; }

 private:
  const QImage* picture(const designer::inhouse::InHouseObject& object);
  Notes& notes_;
  FontResolver fonts_;
  std::map<const designer::inhouse::InHouseObject*, QImage> pictures_;
};

// How far an item's drawing can reach beyond its frame (pens, shadow), in twips.
std::int64_t Overhang(const Item& item);

}  // namespace velmora::pages
