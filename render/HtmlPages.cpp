#include "render/HtmlPages.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "render/HtmlText.h"

namespace velmora::render {

namespace {

using namespace velmora::pages;

// CSS pixels of a length in twips (96 to the inch, 15 twips each).
std::string px(double twips) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", twips / 15.0);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s + "px";
}

std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string colour(Colour c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
  return buffer;
}

// left, top, width and height of r, less the container's origin (ox, oy).
std::string place(const Rect64& r, std::int64_t ox, std::int64_t oy) {
  return "left:" + px(double(r.left - ox)) + ";top:" + px(double(r.top - oy)) + ";width:" + px(double(r.Width())) +
         ";height:" + px(double(r.Height()));
}

// The stroke of an SVG shape in a line style, its pen width in twips (Qt's
// dash patterns: 4 widths on 2 off, dots 1 on 2 off).
std::string stroke(LineStyle style, Colour c, std::int64_t width) {
  std::string s = " stroke=\"" + colour(c) + "\" stroke-width=\"" + std::to_string(width) + "\"";
  if (style == LineStyle::Dashed)
    s += " stroke-dasharray=\"" + std::to_string(4 * width) + " " + std::to_string(2 * width) + "\"";
  if (style == LineStyle::Dotted)
    s += " stroke-dasharray=\"" + std::to_string(width) + " " + std::to_string(2 * width) + "\"";
  return s;
}

std::int64_t floorToPixel(std::int64_t twips) { return twips >= 0 ? twips / 15 * 15 : -((-twips + 14) / 15 * 15); }
std::int64_t ceilToPixel(std::int64_t twips) { return -floorToPixel(-twips); }

// An SVG covering r (in twips of the page) whose user units are the page's
// twips. Its corners lie on whole pixels of the page, as the browser paints
// a replaced element, so the shapes inside land where Qt draws them.
std::string svgOpen(const Rect64& bounds, std::int64_t ox, std::int64_t oy) {
  const Rect64 r{floorToPixel(bounds.left), floorToPixel(bounds.top), ceilToPixel(bounds.right),
                 ceilToPixel(bounds.bottom)};
  return "<svg style=\"" + place(r, ox, oy) + "\" viewBox=\"" + std::to_string(r.left) + " " + std::to_string(r.top) +
         " " + std::to_string(r.Width()) + " " + std::to_string(r.Height()) + "\">";
}

// r filled with c, drawn as SVG so that an edge between pixels blends as
// in Qt's drawing instead of snapping to a whole pixel.
std::string filled(const Rect64& r, Colour c, std::int64_t ox, std::int64_t oy) {
  return svgOpen(r, ox, oy) + "<rect x=\"" + std::to_string(r.left) + "\" y=\"" + std::to_string(r.top) +
         "\" width=\"" + std::to_string(r.Width()) + "\" height=\"" + std::to_string(r.Height()) + "\" fill=\"" +
         colour(c) + "\"/></svg>";
}

// One side of a border from (x1, y1) to (x2, y2) with a pen of width, and
// for a double line a second one 2 pens further in (dx, dy), as Qt draws them.
std::string borderSide(LineStyle style, Colour c, std::int64_t width, double x1, double y1, double x2, double y2,
                       double dx, double dy) {
  if (style == LineStyle::None) return "";
  auto line = [&](double step) {
    return "<line x1=\"" + number(x1 + dx * step) + "\" y1=\"" + number(y1 + dy * step) + "\" x2=\"" +
           number(x2 + dx * step) + "\" y2=\"" + number(y2 + dy * step) + "\"" + stroke(style, c, width) + "/>";
  };
  return line(0) + (style == LineStyle::Double ? line(double(2 * width)) : "");
}

// CSS pixels per twip in the pictures drawn for the page (twice the page's).
constexpr double kPictureScale = 2 / 15.0;

}  // namespace

HtmlPagesTarget::HtmlPagesTarget(const std::string& path, const PageGeometry& geometry, const Text& title, Notes& notes)
    : geometry_(geometry), items_(notes), file_(path) {
  const std::string w = px(geometry.paperWidth), h = px(geometry.paperHeight);
  file_.Write(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      HtmlEscaped(title) +
      "</title>\n<style>\n"
      "@page { size: " +
      w + " " + h +
      "; margin: 0; }\n"
      "html, body { margin: 0; padding: 0; }\n"
      "body { background: #808080; }\n"
      ".page { position: relative; overflow: hidden; background: #fff; width: " +
      w + "; height: " + h +
      "; margin: 16px auto; box-shadow: 0 0 6px #404040; }\n"
      ".page div, .page img, .page svg { position: absolute; box-sizing: border-box; }\n"
      ".page svg { overflow: visible; }\n"
      ".t { white-space: pre-wrap; overflow: hidden; }\n"
      "@media print {\n"
      "  body { background: none; }\n"
      "  .page { margin: 0; box-shadow: none; break-after: page; -webkit-print-color-adjust: exact; "
      "print-color-adjust: exact; }\n"
      "  .page:last-child { break-after: auto; }\n"
      "}\n"
      "</style>\n</head>\n<body>\n");
}

void HtmlPagesTarget::Page(int number, const DisplayPage& page) {
  std::string out = "<div class=\"page\" id=\"page-" + std::to_string(number) + "\">\n";
  for (const DisplayItem& i : page.items) item(i, out);
  out += "</div>\n";
  file_.Write(out);
}

void HtmlPagesTarget::Commit() {
  file_.Write("</body>\n</html>\n");
  file_.Commit();
}

void HtmlPagesTarget::item(const DisplayItem& item, std::string& out) {
  // A clipped item sits in a box of its clip that hides what lies outside.
  std::int64_t ox = 0, oy = 0;
  if (item.clipped) {
    out += "<div style=\"" + place(item.clip, 0, 0) + ";overflow:hidden\">";
    ox = item.clip.left;
    oy = item.clip.top;
  }
  const Rect64& f = item.frame;
  if (const auto* fill = item.As<SectionFill>()) {
    out += filled(f, fill->colour, ox, oy);
  } else {
    if (item.shadow) {
      const Rect64 right{f.right, f.top + kShadowOffset, f.right + kShadowOffset, f.bottom + kShadowOffset};
      const Rect64 below{f.left + kShadowOffset, f.bottom, f.right, f.bottom + kShadowOffset};
      out += filled(right, kBlack, ox, oy);
      out += filled(below, kBlack, ox, oy);
    }
    if (item.back) out += filled(f, *item.back, ox, oy);
    if (const auto* text = item.As<TextRun>()) {
      if (!text->text.empty()) {
        const QFont& font = items_.Fonts().Resolve(text->font);
        const QFontMetricsF metrics(font);
        // Qt sets lines apart by ascent, descent and leading, the first at the box's top.
        const double lineHeight = metrics.ascent() + metrics.descent() + metrics.leading();
        const FontSpec& look = text->font;
        // The family that prints (a stand-in for one not installed), as in the PDF.
        std::string style = place(text->box, ox, oy) + ";font-family:'" + HtmlEscaped(items_.ResolveFamily(look.family)) +
                            "';font-size:" + number(look.points) + "pt;line-height:" + px(lineHeight) +
                            ";color:" + colour(text->colour);
        if (look.weight != 400) style += ";font-weight:" + std::to_string(look.weight);
        if (look.italic) style += ";font-style:italic";
        if (text->rightToLeft) style += ";direction:rtl";
        if (look.underline || look.strikeout)
          style += std::string(";text-decoration:") + (look.underline ? "underline " : "") +
                   (look.strikeout ? "line-through" : "");
        switch (text->align) {
          case TextAlign::Left: break;
          case TextAlign::Centre: style += ";text-align:center"; break;
          case TextAlign::Right: style += ";text-align:right"; break;
          case TextAlign::Justify: style += ";text-align:justify"; break;
        }
        out += "<div class=\"t\" style=\"" + style + "\">" + HtmlEscaped(text->text) + "</div>";
      }
    } else if (const auto* line = item.As<LineShape>()) {
      if (line->style != LineStyle::None) {
        const std::int64_t w = line->width * (line->style == LineStyle::Double ? 3 : 1);
        const Rect64 bounds{std::min(line->from.x, line->to.x) - w, std::min(line->from.y, line->to.y) - w,
                            std::max(line->from.x, line->to.x) + w, std::max(line->from.y, line->to.y) + w};
        out += svgOpen(bounds, ox, oy);
        auto segment = [&](double nx, double ny) {
          out += "<line x1=\"" + number(double(line->from.x) + nx) + "\" y1=\"" + number(double(line->from.y) + ny) +
                 "\" x2=\"" + number(double(line->to.x) + nx) + "\" y2=\"" + number(double(line->to.y) + ny) + "\"" +
                 stroke(line->style, line->colour, line->width) + "/>";
        };
        if (line->style == LineStyle::Double) {
          // Two lines, one pen width either side of the centre line.
          const double dx = double(line->to.x - line->from.x), dy = double(line->to.y - line->from.y);
          const double length = std::hypot(dx, dy);
          const double nx = length > 0 ? -dy / length : 0, ny = length > 0 ? dx / length : 1;
          const double d = double(line->width);
          segment(nx * d, ny * d);
          segment(-nx * d, -ny * d);
        } else {
          segment(0, 0);
        }
        out += "</svg>";
      }
    } else if (const auto* box = item.As<BoxShape>()) {
      const std::int64_t w = box->width * 2;
      const Rect64 bounds{f.left - w, f.top - w, f.right + w, f.bottom + w};
      out += svgOpen(bounds, ox, oy);
      auto rect = [&](std::int64_t inset, bool filled) {
        out += "<rect x=\"" + std::to_string(f.left + inset) + "\" y=\"" + std::to_string(f.top + inset) +
               "\" width=\"" + std::to_string(std::max<std::int64_t>(0, f.Width() - 2 * inset)) + "\" height=\"" +
               std::to_string(std::max<std::int64_t>(0, f.Height() - 2 * inset)) + "\" fill=\"" +
               (filled && box->fill ? colour(*box->fill) : std::string("none")) + "\"";
        out += box->style == LineStyle::None ? std::string(" stroke=\"none\"")
                                             : stroke(box->style, box->colour, box->width);
        out += "/>";
      };
      if (box->style == LineStyle::Double) {
        if (box->fill)
          out += "<rect x=\"" + std::to_string(f.left) + "\" y=\"" + std::to_string(f.top) + "\" width=\"" +
                 std::to_string(f.Width()) + "\" height=\"" + std::to_string(f.Height()) + "\" fill=\"" +
                 colour(*box->fill) + "\"/>";
        rect(-box->width, false);
        rect(box->width, false);
      } else {
        rect(0, true);
      }
      out += "</svg>";
    } else if (const auto* picture = item.As<PictureShape>()) {
      const std::string& uri = pictureUri(*picture);
      const double naturalW = double(picture->widthPixels) * 15.0, naturalH = double(picture->heightPixels) * 15.0;
      const double shownW = (naturalW - picture->cropping.left - picture->cropping.right) * picture->xScale;
      const double shownH = (naturalH - picture->cropping.top - picture->cropping.bottom) * picture->yScale;
      if (!uri.empty() && shownW > 0 && shownH > 0) {
        // The picture at its size, cropped and scaled, inside the area of the frame it covers.
        const Rect64 shown{f.left, f.top, f.left + std::min<std::int64_t>(f.Width(), std::llround(shownW)),
                           f.top + std::min<std::int64_t>(f.Height(), std::llround(shownH))};
        out += "<div style=\"" + place(shown, ox, oy) + ";overflow:hidden\"><img alt=\"\" src=\"" + uri +
               "\" style=\"left:" + px(-picture->cropping.left * picture->xScale) +
               ";top:" + px(-picture->cropping.top * picture->yScale) + ";width:" + px(naturalW * picture->xScale) +
               ";height:" + px(naturalH * picture->yScale) + "\"></div>";
      }
    } else if (item.As<OnOffShape>()) {
      const std::string uri = onOffUri(item);
      if (!uri.empty()) out += "<img alt=\"\" src=\"" + uri + "\" style=\"" + place(f, ox, oy) + "\">";
    }
    if (item.border.Any()) {
      // Each side on the frame's edge, inside it by half a pen.
      const Border& b = item.border;
      const double h = double(b.width) / 2;
      const double l = double(f.left) + h, t = double(f.top) + h, r = double(f.right) - h, d = double(f.bottom) - h;
      out += svgOpen(f, ox, oy) + borderSide(b.left, b.colour, b.width, l, t, l, d, 1, 0) +
             borderSide(b.right, b.colour, b.width, r, t, r, d, -1, 0) +
             borderSide(b.top, b.colour, b.width, l, t, r, t, 0, 1) +
             borderSide(b.bottom, b.colour, b.width, l, d, r, d, 0, -1) + "</svg>";
    }
  }
  if (item.clipped) out += "</div>";
  out += '\n';
}

std::string HtmlPagesTarget::onOffUri(const DisplayItem& item) {
  const Rect64& f = item.frame;
  const int width = int(std::ceil(double(f.Width()) * kPictureScale)), height = int(std::ceil(double(f.Height()) * kPictureScale));
  if (width <= 0 || height <= 0) return "";
  // Only the control itself: its frame's back colour, border and shadow are the page's.
  DisplayItem control = item;
  control.back.reset();
  control.shadow = false;
  control.border = Border{};
  control.clipped = false;
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPictureScale, kPictureScale);
    painter.translate(double(-f.left), double(-f.top));
    items_.Paint(painter, control);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return "";
  return "data:image/png;base64," + png.toBase64().toStdString();
}

const std::string& HtmlPagesTarget::pictureUri(const PictureShape& picture) {
  auto it = pictures_.find(picture.bytes.get());
  if (it != pictures_.end()) return it->second.second;
  std::string uri;
  if (picture.bytes && items_.Decodes(picture)) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(picture.bytes->data()), int(picture.bytes->size()),
                       picture.format.c_str());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull() && image.save(&buffer, "PNG")) uri = "data:image/png;base64," + png.toBase64().toStdString();
  }
  return pictures_.emplace(picture.bytes.get(), std::make_pair(picture.bytes, std::move(uri))).first->second.second;
}

}  // namespace velmora::render
