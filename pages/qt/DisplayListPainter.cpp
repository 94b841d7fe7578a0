/*
 * Draws display items in twips, each in the coordinates of its section. Painting a page passes its
 * items in list order to the item overload, which moves the origin, applies the clip and then
 * layers shadow, back colour, content and border. The helpers change pen, brush, hints or layout
 * direction freely, because the save and restore around each item undo it. Pictures come from a
 * cache of decoded images that the Decodes query shares, and text measuring draws on the same font
 * resolver as printing, so layout and output agree on the family.
 */
#include "pages/qt/DisplayListPainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace velmora::pages {

namespace {

QRectF toRectF(const Rect64& r) { return QRectF(double(r.left), double(r.top), double(r.Width()), double(r.Height())); }

QColor toQColor(Colour c) { return QColor(c.red, c.green, c.blue); }

// Pen of a line style: dashed and dotted as Qt draws them; single and double solid.
QPen stylePen(LineStyle style, QColor colour, double width) {
  QPen pen(colour, width);
  // Flat caps end a stroke exactly at its end points; a square cap would lengthen the line, and
  // each dash, by half a pen at both ends.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  if (style == LineStyle::Dashed) pen.setStyle(Qt::DashLine);
  if (style == LineStyle::Dotted) pen.setStyle(Qt::DotLine);
  return pen;
}

// The right band starts one offset below the top and runs one offset past the bottom; the lower
// band starts one offset in from the left and stops at the frame's right edge. They meet at the
// corner without overlapping, and nothing is painted under the frame itself.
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
void drawSide(QPainter& painter, LineStyle style, QColor colour, double width, QPointF a, QPointF b,
              QPointF inward) {
  if (style == LineStyle::None) return;
  const QPen pen = stylePen(style, colour, width);
  painter.setPen(pen);
  painter.drawLine(a, b);
  if (style == LineStyle::Double) {
    // inward is a unit vector, so the centre lines lie two pens apart and one pen's width stays
    // clear between them: at width 20 the centres are 40 apart with a gap of 20.
    const QPointF step = inward * (2 * width);
    painter.drawLine(a + step, b + step);
  }
}

void drawBorders(QPainter& painter, const Border& border, const Rect64& frame) {
  const QColor colour = toQColor(border.colour);
  const double width = double(border.width);
  // Each side on the frame's edge, inside it by half a pen.
  const double h = width / 2;
  // With a width of 20 on a frame from 0 to 1000, the centre lines run at 10 and 990, so the
  // strokes cover 0 to 20 and 980 to 1000 and stay within the frame.
  const double l = double(frame.left) + h, t = double(frame.top) + h;
  const double r = double(frame.right) - h, b = double(frame.bottom) - h;
  // The last argument points towards the middle of the frame (y grows downwards), which keeps the
  // second line of a double border inside.
  drawSide(painter, border.left, colour, width, {l, t}, {l, b}, {1, 0});
  drawSide(painter, border.right, colour, width, {r, t}, {r, b}, {-1, 0});
  drawSide(painter, border.top, colour, width, {l, t}, {r, t}, {0, 1});
  drawSide(painter, border.bottom, colour, width, {l, b}, {r, b}, {0, -1});
}

void drawText(QPainter& painter, const QFont& font, const TextRun& run, const Rect64& box) {
  if (run.text.empty()) return;
  int flags = Qt::AlignTop | Qt::TextWordWrap;
  switch (run.align) {
    case TextAlign::Left: flags |= Qt::AlignLeft; break;
    case TextAlign::Centre: flags |= Qt::AlignHCenter; break;
    case TextAlign::Right: flags |= Qt::AlignRight; break;
    case TextAlign::Justify: flags |= Qt::AlignJustify; break;
  }
  // A right-to-left paragraph: the alignment is already the side it prints on.
  if (run.rightToLeft) {
    // Qt swaps left and right alignment under a right-to-left layout direction; AlignAbsolute
    // stops that, or a Left run would print on the right. The direction stays set on the painter
    // until the item's restore.
    flags |= Qt::AlignAbsolute;
    painter.setLayoutDirection(Qt::RightToLeft);
  }
  painter.setFont(font);
  painter.setPen(toQColor(run.colour));
  // drawText with a rectangle clips to it.
  painter.drawText(toRectF(box), flags, QString::fromStdU16String(run.text));
}

void drawLine(QPainter& painter, const LineShape& line, QPointF a, QPointF b) {
  if (line.style == LineStyle::None) return;
  const double width = double(line.width);
  painter.setPen(stylePen(line.style, toQColor(line.colour), width));
  if (line.style != LineStyle::Double) {
    painter.drawLine(a, b);
    return;
  }
  // Double: two lines, one pen apart on either side of the centre line.
  const QPointF d = b - a;
  // The unit normal places both lines. From (0,0) to (300,400) the length is 500 and the normal
  // (-0.8, 0.6). A line of zero length has no direction, so it takes (0, 1) instead of dividing by
  // zero.
  const double length = std::hypot(d.x(), d.y());
  const QPointF normal = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
  painter.drawLine(a + normal * width, b + normal * width);
  painter.drawLine(a - normal * width, b - normal * width);
}

void drawBox(QPainter& painter, const BoxShape& box, const Rect64& frame) {
  const QRectF rect = toRectF(frame);
  // The fill goes first so that the outline lies over it, and it is painted even when the style is
  // None.
  if (box.fill) painter.fillRect(rect, toQColor(*box.fill));
  if (box.style == LineStyle::None) return;
  const double width = double(box.width);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(stylePen(box.style, toQColor(box.colour), width));
  if (box.style != LineStyle::Double) {
    painter.drawRect(rect);
    return;
  }
  // One outline a pen outside the frame's edge and one a pen inside it, leaving a gap one pen wide
  // centred on the edge. A single outline is centred on the edge itself, half of it outside.
  painter.drawRect(rect.adjusted(-width, -width, width, width));
  painter.drawRect(rect.adjusted(width, width, -width, -width));
}

// The side of the square or circle of a check box or option button: 11
// pixels at 96 dpi (a new check box is 260 x 240 twips), less where the
// frame is smaller.
constexpr double kOnOffGlyph = 165;
const QColor kGreyed(160, 160, 160);

void drawCheckBox(QPainter& painter, const OnOffShape& shape, const QRectF& square) {
  const double pen = double(kHairline);
  if (shape.state == OnOffShape::State::Greyed) painter.fillRect(square, QColor(224, 224, 224));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(toQColor(shape.colour), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  // Moved in by half a pen so that the stroke's outer edge falls on the square and not beyond it.
  painter.drawRect(square.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
  // On and Greyed both go on to get a tick; Greyed differs by its pale ground and grey tick.
  if (shape.state == OnOffShape::State::Off) return;
  // The tick: down from the left third, then up to the top right.
  const double x = square.left(), y = square.top(), w = square.width(), h = square.height();
  QPainterPath tick;
  // The points are fractions of the square, so the tick shrinks with it. At the full side of 165
  // it runs from (36.3, 82.5) through (69.3, 115.5) to (128.7, 49.5).
  tick.moveTo(x + 0.22 * w, y + 0.50 * h);
  tick.lineTo(x + 0.42 * w, y + 0.70 * h);
  tick.lineTo(x + 0.78 * w, y + 0.30 * h);
  const QColor colour = shape.state == OnOffShape::State::Greyed ? kGreyed : QColor(Qt::black);
  painter.setPen(QPen(colour, 2 * pen, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.drawPath(tick);
}

void drawOptionButton(QPainter& painter, const OnOffShape& shape, const QRectF& square) {
  const double pen = double(kHairline);
  // Smooths the circle only: drawOnOff restores the painter afterwards, so later items don't
  // inherit the hint.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(toQColor(shape.colour), pen));
  painter.setBrush(shape.state == OnOffShape::State::Greyed ? QBrush(QColor(224, 224, 224)) : QBrush(Qt::NoBrush));
  painter.drawEllipse(square.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
  if (shape.state == OnOffShape::State::Off) return;
  // A full-size circle of 165 gets a dot 69.3 twips across.
  const double dot = square.width() * 0.42;
  painter.setPen(Qt::NoPen);
  painter.setBrush(shape.state == OnOffShape::State::Greyed ? kGreyed : QColor(Qt::black));
  painter.drawEllipse(QRectF(square.center().x() - dot / 2, square.center().y() - dot / 2, dot, dot));
}

// A raised button; pressed in (the light and dark edges swapped, the face a
// shade darker) when on.
void drawToggleButton(QPainter& painter, const OnOffShape& shape, const QRectF& frame) {
  const double pen = double(kHairline);
  // Greyed counts as pressed in, so a toggle button looks the same for Greyed as for on.
  const bool in = shape.state != OnOffShape::State::Off;
  painter.fillRect(frame, in ? QColor(224, 224, 224) : QColor(240, 240, 240));
  const QRectF edge = frame.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
  const QColor light(Qt::white), dark(128, 128, 128);
  painter.setPen(QPen(in ? dark : light, pen));
  painter.drawLine(edge.topLeft(), edge.topRight());
  painter.drawLine(edge.topLeft(), edge.bottomLeft());
  painter.setPen(QPen(in ? light : dark, pen));
  painter.drawLine(edge.bottomLeft(), edge.bottomRight());
  painter.drawLine(edge.topRight(), edge.bottomRight());
  painter.setPen(QPen(toQColor(shape.colour), pen));
  painter.setBrush(Qt::NoBrush);
  // The outline runs half a pen outside the frame and the light and dark edges half a pen inside,
  // so the two lie side by side and neither covers the other.
  painter.drawRect(frame.adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2));
}

void drawOnOff(QPainter& painter, const OnOffShape& shape, const Rect64& frame) {
  const QRectF box = toRectF(frame);
  if (shape.kind == OnOffShape::Kind::ToggleButton) {
    drawToggleButton(painter, shape, box);
    return;
  }
  // The glyph centred in the frame.
  const double side = std::min({kOnOffGlyph, box.width(), box.height()});
  if (side <= 0) return;
  const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  painter.save();
  if (shape.kind == OnOffShape::Kind::CheckBox)
    drawCheckBox(painter, shape, square);
  else
    drawOptionButton(painter, shape, square);
  painter.restore();
}

}  // namespace

// Looks the picture up by the address of its bytes and the format, decoding on the first request.
// The entry holds a share of the bytes, so that address can't be reused for other data while it
// serves as a key. A failed decode, or missing bytes, is stored as a null image and not tried
// again. The returned pointer stays valid as the cache grows, since map entries don't move.
const QImage* DisplayListPainter::image(const PictureShape& picture) {
  auto key = std::make_pair(picture.bytes.get(), picture.format);
  auto it = images_.find(key);
  if (it == images_.end()) {
    QImage decoded;
    if (picture.bytes)
      decoded.loadFromData(reinterpret_cast<const uchar*>(picture.bytes->data()), int(picture.bytes->size()),
                           picture.format.c_str());
    it = images_.emplace(std::move(key), std::make_pair(picture.bytes, std::move(decoded))).first;
  }
  // Checked on cached entries too, so the note is worded with the names of the picture asked for,
  // even if another object with the same bytes failed first.
  if (it->second.second.isNull()) {
    notes_.Once("picture " + toUtf8(picture.objectName) + " (" + toUtf8(picture.fileName) +
                ") does not decode; its frame prints empty");
    return nullptr;
  }
  return &it->second.second;
}

void DisplayListPainter::paintPicture(QPainter& painter, const PictureShape& picture, const Rect64& frame) {
  const QImage* decoded = image(picture);
  if (!decoded) return;
  // The picture at its own size (15 twips a pixel), cropped, then scaled.
  const double naturalW = double(picture.widthPixels) * 15.0;
  // Cropping is in twips of the unscaled picture, so it comes off before scaling. For 200 pixels
  // (3000 twips) cropped by 300 left and 200 right at a scale of 0.5, shownW is 1250.
  const double naturalH = double(picture.heightPixels) * 15.0;
  const double cropL = picture.cropping.left, cropT = picture.cropping.top;
  const double shownW = (naturalW - cropL - picture.cropping.right) * picture.xScale;
  const double shownH = (naturalH - cropT - picture.cropping.bottom) * picture.yScale;
  // Cropping that leaves nothing, or a zero scale, draws no picture.
  if (shownW <= 0 || shownH <= 0) return;
  painter.save();
  const QRectF shown(double(frame.left), double(frame.top), shownW, shownH);
  // The whole image is drawn below, so this clip is what hides the cropped margins. It must be set
  // before the transforms, while coordinates are still the section's, and it intersects so that
  // the item's own clip still holds.
  painter.setClipRect(shown.intersected(toRectF(frame)), Qt::IntersectClip);
  painter.translate(double(frame.left), double(frame.top));
  painter.scale(picture.xScale, picture.yScale);
  // Transforms apply to the image in reverse order of these calls: crop shift, scale, then move to
  // the frame. With a left crop of 300 and a scale of 0.5, x = 300 lands on the frame's left edge
  // and x = 2800 lands 1250 to its right.
  painter.translate(-cropL, -cropT);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, naturalW, naturalH), *decoded);
  painter.restore();
}

std::int64_t DisplayListPainter::WrappedHeight(const TextRun& run) {
  if (run.text.empty()) return 0;
  FontSpec font = run.font;
  // Resolve expects an installed family, so the requested name is translated first, on a copy
  // because the run is const.
  font.family = fonts_.Family(run.font.family);
  const QFontMetricsF metrics(fonts_.Resolve(font));
  // The height of 1e9 leaves the text unlimited downwards, and a width of at least 1 keeps the
  // rectangle valid for an empty box. Fonts are sized in twips as pixels, so the result needs no
  // conversion.
  const QRectF needed = metrics.boundingRect(QRectF(0, 0, double(std::max<std::int64_t>(1, run.box.Width())), 1e9),
                                             Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
                                             QString::fromStdU16String(run.text));
  // Rounded up so that a fraction of a twip doesn't cut the last line: 243.2 gives 244.
  return std::int64_t(std::ceil(needed.height()));
}

void DisplayListPainter::Paint(QPainter& painter, const DisplayPage& page) {
  // List order is stacking order: a later item paints over an earlier one.
  for (const DisplayItem& item : page.items) Paint(painter, item);
}

void DisplayListPainter::Paint(QPainter& painter, const DisplayItem& item) {
  // Drawn from the origin of the item's section, in that section's coordinates.
  const std::int64_t dx = item.origin.x, dy = item.origin.y;
  // With an origin at x = 1000, a frame starting at 1500 becomes 500 here, and the translation
  // below puts it back at 1500 on the page. Every absolute coordinate used after that, clip, text
  // box and line ends included, needs the same shift.
  const Rect64 frame = item.frame.Translated(-dx, -dy);
  painter.save();
  painter.translate(double(dx), double(dy));
  if (item.clipped) painter.setClipRect(toRectF(item.clip.Translated(-dx, -dy)), Qt::IntersectClip);

  // A section fill is only its colour: it skips shadow, back colour and border, and must restore
  // before returning to balance the save above.
  if (const auto* fill = item.As<SectionFill>()) {
    painter.fillRect(toRectF(frame), toQColor(fill->colour));
    painter.restore();
    return;
  }
  if (item.shadow) drawShadow(painter, frame);
  if (item.back) painter.fillRect(toRectF(frame), toQColor(*item.back));

  if (const auto* text = item.As<TextRun>()) {
    // The family is used as it stands in the run, unlike in WrappedHeight, so it must already have
    // gone through ResolveFamily. The text is laid out in its own box, not the item's frame.
    drawText(painter, fonts_.Resolve(text->font, text->text), *text, text->box.Translated(-dx, -dy));
  } else if (const auto* line = item.As<LineShape>()) {
    drawLine(painter, *line, QPointF(double(line->from.x - dx), double(line->from.y - dy)),
             QPointF(double(line->to.x - dx), double(line->to.y - dy)));
  } else if (const auto* box = item.As<BoxShape>()) {
    drawBox(painter, *box, frame);
  } else if (const auto* picture = item.As<PictureShape>()) {
    paintPicture(painter, *picture, frame);
  } else if (const auto* onOff = item.As<OnOffShape>()) {
    drawOnOff(painter, *onOff, frame);
  }
  // Borders come last so that the back colour and content can't cover them.
  if (item.border.Any()) drawBorders(painter, item.border, frame);
  painter.restore();
}

}  // namespace velmora::pages
