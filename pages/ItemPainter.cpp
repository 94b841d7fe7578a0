#include "pages/ItemPainter.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "pages/Palette.h"

namespace velmora::pages {

using designer::inhouse::InHouseBoxObject;
using designer::inhouse::InHouseFieldObject;
using designer::inhouse::InHouseLineObject;
using designer::inhouse::InHouseObject;
using designer::inhouse::InHousePictureObject;
using designer::inhouse::InHouseTextObject;
using designer::inhouse::LineSettings;
using designer::inhouse::ObjectKind;

namespace {

QRectF toRectF(const Rect64& r) { return QRectF(double(r.left), double(r.top), double(r.Width()), double(r.Height())); }

// Pen of a line style: 1 single, 2 double (drawn twice), 3 dashed, 4 dotted.
QPen stylePen(int style, QColor colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (style == 3) pen.setStyle(Qt::DashLine);
  if (style == 4) pen.setStyle(Qt::DotLine);
  return pen;
}

// Width of a line, box or border pen: the thickness, at least a hairline.
double penWidth(std::int64_t thickness) { return double(std::max(thickness, kHairline)); }

void drawShadow(QPainter& painter, const Rect64& frame) {
  // Right and bottom bands, as if a black copy of the object lay behind it.
  painter.fillRect(QRectF(double(frame.right), double(frame.top + kShadowOffset), double(kShadowOffset),
                          double(frame.Height())),
                   Qt::black);
  painter.fillRect(QRectF(double(frame.left + kShadowOffset), double(frame.bottom),
                          double(frame.Width() - kShadowOffset), double(kShadowOffset)),
                   Qt::black);
}

// One side of a border from a to b; a double line draws a second line inside.
void drawSide(QPainter& painter, int style, QColor colour, QPointF a, QPointF b, QPointF inward) {
  if (style <= 0 || style > 4) return;
  const QPen pen = stylePen(style, colour, double(kHairline));
  painter.setPen(pen);
  painter.drawLine(a, b);
  if (style == 2) {
    const QPointF step = inward * double(2 * kHairline);
    painter.drawLine(a + step, b + step);
  }
}

void drawBorders(QPainter& painter, const InHouseObject& object, const Rect64& frame) {
  const auto& c = object.Common();
  const QColor colour = ColourOr(c.borderColor, Qt::black);
  // Each side on the frame's edge, inside it by half a pen.
  const double h = double(kHairline) / 2;
  const double l = double(frame.left) + h, t = double(frame.top) + h;
  const double r = double(frame.right) - h, b = double(frame.bottom) - h;
  using designer::inhouse::kBottomSide, designer::inhouse::kLeftSide, designer::inhouse::kRightSide,
      designer::inhouse::kTopSide;
  drawSide(painter, c.lineStyles[kLeftSide], colour, {l, t}, {l, b}, {1, 0});
  drawSide(painter, c.lineStyles[kRightSide], colour, {r, t}, {r, b}, {-1, 0});
  drawSide(painter, c.lineStyles[kTopSide], colour, {l, t}, {r, t}, {0, 1});
  drawSide(painter, c.lineStyles[kBottomSide], colour, {l, b}, {r, b}, {0, -1});
}

bool hasBorder(const InHouseObject& object) {
  for (int s : object.Common().lineStyles)
    if (s != 0) return true;
  return false;
}

// Text keeps this far from a side that has a border, in twips.
constexpr double kTextInset = 30;

void drawText(QPainter& painter, const QFont& font, QColor colour, int alignment, bool numeric,
              const InHouseObject& object, const Rect64& frame, const QString& text) {
  if (text.isEmpty()) return;
  using designer::inhouse::kLeftSide, designer::inhouse::kRightSide;
  const auto& styles = object.Common().lineStyles;
  const QRectF box = toRectF(frame).adjusted(styles[kLeftSide] ? kTextInset : 0, 0,
                                             styles[kRightSide] ? -kTextInset : 0, 0);
  int flags = Qt::AlignTop | Qt::TextWordWrap;
  switch (alignment) {
    case 1: flags |= Qt::AlignLeft; break;
    case 2: flags |= Qt::AlignHCenter; break;
    case 3: flags |= Qt::AlignRight; break;
    case 4: flags |= Qt::AlignJustify; break;
    default: flags |= numeric ? Qt::AlignRight : Qt::AlignLeft; break;
  }
  painter.setFont(font);
  painter.setPen(colour);
  // drawText with a rectangle clips to it.
  painter.drawText(box, flags, text);
}

void drawLine(QPainter& painter, const LineSettings& line, const Rect64& frame) {
  if (line.lineStyle <= 0 || line.lineStyle > 4) return;
  const double width = penWidth(line.thickness);
  painter.setPen(stylePen(line.lineStyle, ColourOr(line.lineColor, Qt::black), width));
  const QPointF a(double(frame.left), double(frame.top)), b(double(frame.right), double(frame.bottom));
  if (line.lineStyle != 2) {
    painter.drawLine(a, b);
    return;
  }
  // Double: two lines, one pen apart on either side of the centre line.
  const QPointF d = b - a;
  const double length = std::hypot(d.x(), d.y());
  const QPointF normal = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
  painter.drawLine(a + normal * width, b + normal * width);
  painter.drawLine(a - normal * width, b - normal * width);
}

void drawBox(QPainter& painter, const LineSettings& line, const Rect64& frame) {
  const QRectF rect = toRectF(frame);
  if (line.fillColor) painter.fillRect(rect, ColourFromNumber(*line.fillColor));
  if (line.lineStyle <= 0 || line.lineStyle > 4) return;
  const double width = penWidth(line.thickness);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(stylePen(line.lineStyle, ColourOr(line.lineColor, Qt::black), width));
  if (line.lineStyle != 2) {
    painter.drawRect(rect);
    return;
  }
  painter.drawRect(rect.adjusted(-width, -width, width, width));
  painter.drawRect(rect.adjusted(width, width, -width, -width));
}

}  // namespace

std::int64_t Overhang(const Item& item) {
  std::int64_t reach = kHairline;
  if (item.object) {
    if (item.object->Common().dropShadow) reach = std::max(reach, kShadowOffset);
    if (item.object->Kind() == ObjectKind::Line || item.object->Kind() == ObjectKind::Box) {
      const auto& line = item.object->Kind() == ObjectKind::Line
                             ? static_cast<const InHouseLineObject&>(*item.object).Line()
                             : static_cast<const InHouseBoxObject&>(*item.object).Line();
      reach = std::max<std::int64_t>(reach, 2 * std::max<std::int64_t>(line.thickness, kHairline));
    }
  }
  return reach;
}

const QImage* ItemPainter::picture(const InHouseObject& object) {
  auto it = pictures_.find(&object);
  if (it == pictures_.end()) {
    const auto& image = static_cast<const InHousePictureObject&>(object).Picture().image;
    QImage decoded;
    decoded.loadFromData(reinterpret_cast<const uchar*>(image.Bytes().data()), int(image.Bytes().size()),
                         image.format.c_str());
    if (decoded.isNull())
      notes_.Once("picture " + toUtf8(object.Common().name) + " (" + toUtf8(image.fileName) +
                  ") does not decode; its frame prints empty");
    it = pictures_.emplace(&object, std::move(decoded)).first;
  }
  return it->second.isNull() ? nullptr : &it->second;
}

void ItemPainter::Draw(QPainter& painter, const Item& item, std::int64_t dx, std::int64_t dy,
                       const Rect64& visible, const engine::PageContext& page) {
  const Rect64 clip = visible.Intersected(item.clip);
  if (clip.Empty()) return;
  const std::int64_t over = Overhang(item);
  const Rect64 reach{item.frame.left - over, item.frame.top - over, item.frame.right + over,
                     item.frame.bottom + over};
  if (reach.right < clip.left || reach.left > clip.right || reach.bottom < clip.top || reach.top > clip.bottom)
    return;
  // Text and pictures outside the visible part are left out, not only clipped
  // away: a PDF keeps clipped text, and a reader would find it.
  const bool content = item.object && (item.object->Kind() == ObjectKind::Field ||
                                       item.object->Kind() == ObjectKind::Text ||
                                       item.object->Kind() == ObjectKind::Picture);
  if (content && item.frame.Intersected(clip).Empty() && !item.object->Common().dropShadow &&
      !hasBorder(*item.object) && !item.object->Common().backColor)
    return;
  const bool showContent = !content || !item.frame.Intersected(clip).Empty();

  painter.save();
  painter.translate(double(dx), double(dy));
  const bool inside = reach.left >= clip.left && reach.top >= clip.top && reach.right <= clip.right &&
                      reach.bottom <= clip.bottom;
  if (!inside) painter.setClipRect(toRectF(clip), Qt::IntersectClip);

  if (!item.object) {
    painter.fillRect(toRectF(item.frame), item.fill);
    painter.restore();
    return;
  }
  const InHouseObject& object = *item.object;
  const auto& common = object.Common();
  const ObjectKind kind = object.Kind();
  const bool lineOrBox = kind == ObjectKind::Line || kind == ObjectKind::Box;

  if (common.dropShadow && kind != ObjectKind::Line) drawShadow(painter, item.frame);
  if (common.backColor && !lineOrBox) painter.fillRect(toRectF(item.frame), ColourFromNumber(*common.backColor));

  switch (showContent ? kind : ObjectKind::Subreport) {
    case ObjectKind::Field: {
      const auto& field = static_cast<const InHouseFieldObject&>(object);
      const QString text =
          item.pageDependent ? QString::fromStdU16String(item.pageDependent->Show(page)) : item.text;
      drawText(painter, fonts_.Resolve(field.Look().font), ColourOr(field.Look().textColor, Qt::black),
               field.Look().horAlignment, item.numeric, object, item.frame, text);
      break;
    }
    case ObjectKind::Text: {
      const auto& text = static_cast<const InHouseTextObject&>(object);
      drawText(painter, fonts_.Resolve(text.Look().font), ColourOr(text.Look().textColor, Qt::black),
               text.Look().horAlignment, false, object, item.frame, item.text);
      break;
    }
    case ObjectKind::Line:
      drawLine(painter, static_cast<const InHouseLineObject&>(object).Line(), item.frame);
      break;
    case ObjectKind::Box:
      drawBox(painter, static_cast<const InHouseBoxObject&>(object).Line(), item.frame);
      break;
    case ObjectKind::Picture: {
      const auto& settings = static_cast<const InHousePictureObject&>(object).Picture();
      if (const QImage* image = picture(object)) {
        using designer::inhouse::kBottomSide, designer::inhouse::kLeftSide, designer::inhouse::kRightSide,
            designer::inhouse::kTopSide;
        // The picture at its own size (15 twips a pixel), cropped, then scaled.
        const double naturalW = double(settings.image.widthPixels) * 15.0;
        const double naturalH = double(settings.image.heightPixels) * 15.0;
        const double cropL = settings.cropping[kLeftSide], cropT = settings.cropping[kTopSide];
        const double shownW = (naturalW - cropL - settings.cropping[kRightSide]) * settings.xScaling;
        const double shownH = (naturalH - cropT - settings.cropping[kBottomSide]) * settings.yScaling;
        if (shownW > 0 && shownH > 0) {
          painter.save();
          const QRectF shown(double(item.frame.left), double(item.frame.top), shownW, shownH);
          painter.setClipRect(shown.intersected(toRectF(item.frame)), Qt::IntersectClip);
          painter.translate(double(item.frame.left), double(item.frame.top));
          painter.scale(settings.xScaling, settings.yScaling);
          painter.translate(-cropL, -cropT);
          painter.setRenderHint(QPainter::SmoothPixmapTransform);
          painter.drawImage(QRectF(0, 0, naturalW, naturalH), *image);
          painter.restore();
        }
      }
      break;
    }
    case ObjectKind::Subreport:
      break;
  }
  if (!lineOrBox && hasBorder(object)) drawBorders(painter, object, item.frame);
  painter.restore();
}

}  // namespace velmora::pages
