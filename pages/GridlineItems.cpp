#include "pages/GridlineItems.h"

#include <algorithm>

#include "pages/Palette.h"

namespace velmora::pages {

LineStyle GridlineStyleOf(int code) {
  switch (code) {
    case 1: return LineStyle::Single;
    case 2: case 3: case 6: case 7: return LineStyle::Dashed;
    case 4: case 5: return LineStyle::Dotted;
    case 8: return LineStyle::Double;
    default: return LineStyle::None;
  }
}

void AddGridlineItems(const rpt::Object& object, const Rect64& frame, const Rect64& clip, std::vector<Item>& items) {
  if (object.kind != rpt::ObjectKind::Field && object.kind != rpt::ObjectKind::Text) return;
  const rpt::TextSettings& look = object.look;
  struct Side {
    int style;
    int points;
    Point from, to;
  };
  const Side sides[] = {
      {look.gridlineTop, look.gridlineWidthTop, {frame.left, frame.top}, {frame.right, frame.top}},
      {look.gridlineBottom, look.gridlineWidthBottom, {frame.left, frame.bottom}, {frame.right, frame.bottom}},
      {look.gridlineLeft, look.gridlineWidthLeft, {frame.left, frame.top}, {frame.left, frame.bottom}},
      {look.gridlineRight, look.gridlineWidthRight, {frame.right, frame.top}, {frame.right, frame.bottom}},
  };
  for (const Side& side : sides) {
    const LineStyle style = GridlineStyleOf(side.style);
    if (style == LineStyle::None) continue;
    const std::int64_t width = std::max<std::int64_t>(kHairline, std::int64_t(side.points) * 20);
    Item item;
    item.shown.frame = {std::min(side.from.x, side.to.x), std::min(side.from.y, side.to.y),
                        std::max(side.from.x, side.to.x), std::max(side.from.y, side.to.y)};
    item.shown.clip = clip;
    item.shown.content = LineShape{side.from, side.to, style, width, ColourFromNumber(look.gridlineColor)};
    item.overhang = 2 * width;
    items.push_back(std::move(item));
  }
}

}  // namespace velmora::pages
