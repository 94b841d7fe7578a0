// What a laid-out page holds, as plain data: positioned text runs, lines,
// boxes, pictures and section fills, in twips (1440 to the inch) from the
// sheet's top left corner, in the order they are drawn (later items over
// earlier ones).
//
// The page layout makes one DisplayPage per page and hands it to a
// PageTarget; the PDF, PNG and preview targets paint it with Qt, and any
// other target (a spreadsheet, HTML) can read the same list. Nothing here
// refers to the report's designer objects or to Qt.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Text.h"

namespace velmora::pages {

struct Point {
  std::int64_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect64 {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  Rect64 Intersected(const Rect64& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
  Rect64 Translated(std::int64_t dx, std::int64_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Rect64&) const = default;
};

struct Colour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
};
constexpr Colour kBlack{0, 0, 0};

// Width of a border side and the thinnest line or box edge, in twips (one pixel at 96 dpi).
constexpr std::int64_t kHairline = 15;
// How far a drop shadow lies right of and below its object, in twips.
constexpr std::int64_t kShadowOffset = 60;
// How far text keeps from a side of its object that has a border, in twips.
constexpr std::int64_t kTextInset = 30;

// A line style. Double is two lines: for a border side, the second lies
// 2 hairlines inside the first; for a line or a box edge, the two lie one
// width either side of where a single line would run.
enum class LineStyle : std::uint8_t { None, Single, Double, Dashed, Dotted };

// The style of a report's line-style number: 1 single, 2 double, 3 dashed,
// 4 dotted; 0 and any other number draw nothing.
inline LineStyle LineStyleOf(int number) {
  switch (number) {
    case 1: return LineStyle::Single;
    case 2: return LineStyle::Double;
    case 3: return LineStyle::Dashed;
    case 4: return LineStyle::Dotted;
    default: return LineStyle::None;
  }
}

struct FontSpec {
  // The family to print with: as the report names it, or the installed
  // family standing in for it when the target resolves fonts (PageTarget::Resolver).
  Text family;
  double points = 8;
  // 1 to 1000: 400 regular, 700 bold.
  int weight = 400;
  bool italic = false;
  bool underline = false;
  // Reports made today never set it; kept so a target need not guess.
  bool strikeout = false;
  bool Bold() const { return weight > 550; }
  bool operator==(const FontSpec&) const = default;
};

enum class TextAlign : std::uint8_t { Left, Centre, Right, Justify };

// The text of a text or field object, top aligned and wrapped at word
// boundaries inside box, clipped to it.
struct TextRun {
  // What prints on this page (page numbers filled in); may be empty.
  Text text;
  FontSpec font;
  Colour colour;
  TextAlign align = TextAlign::Left;
  // The paragraph reads right to left (its words ordered from the right);
  // align is the side the text keeps to on the page all the same.
  bool rightToLeft = false;
  // The object's frame less kTextInset beside each side that has a border.
  Rect64 box;
};

// A line from one point to another, its pen centred on them with flat ends.
struct LineShape {
  Point from, to;
  LineStyle style = LineStyle::Single;
  std::int64_t width = kHairline;
  Colour colour;
};

// A box filling the item's frame, its edge centred on the frame's sides.
// (Report boxes have square corners.)
struct BoxShape {
  std::optional<Colour> fill;
  LineStyle style = LineStyle::Single;
  std::int64_t width = kHairline;
  Colour colour;
};

// An embedded picture: at its own size (15 twips a pixel), cropped by
// cropping (twips of that size cut off each side; negative adds room), then
// scaled by xScale and yScale, drawn from the frame's top left corner and
// clipped to the frame.
struct PictureShape {
  // The image file's bytes, shared with the report (never null; may be empty).
  std::shared_ptr<const std::string> bytes;
  std::string format;  // "bmp", "png", ...
  int widthPixels = 0, heightPixels = 0;
  struct Cropping {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  } cropping;
  double xScale = 1, yScale = 1;
  // The object's name and the image's file name, for the note when the bytes do not decode.
  Text objectName, fileName;
};

// A check box, option button or toggle button showing a value, drawn in the
// item's frame as Access prints it: a check box a square with a tick, an
// option button a circle with a dot, a toggle button a raised button that is
// pressed in when on. Greyed: a Null value of a control with TripleState.
struct OnOffShape {
  enum class Kind : std::uint8_t { CheckBox, OptionButton, ToggleButton };
  enum class State : std::uint8_t { Off, On, Greyed };
  Kind kind = Kind::CheckBox;
  State state = State::Off;
  Colour colour;  // the outline
};

// A section's back colour filling its band.
struct SectionFill {
  Colour colour;
};

// Only the decorations of the item (back colour, border, shadow): a
// subreport's box, or an object whose text or picture lies off this page
// while its border or shadow reaches onto it.
struct Frame {};

// Border sides of a text, picture or subreport object: a hairline on the
// frame's edge, inside it.
struct Border {
  LineStyle left = LineStyle::None, right = LineStyle::None, top = LineStyle::None, bottom = LineStyle::None;
  Colour colour;
  // The pen of every side, twips.
  std::int64_t width = kHairline;
  bool Any() const {
    return left != LineStyle::None || right != LineStyle::None || top != LineStyle::None ||
           bottom != LineStyle::None;
  }
};

using DisplayContent = std::variant<SectionFill, Frame, TextRun, LineShape, BoxShape, PictureShape, OnOffShape>;

struct DisplayItem {
  DisplayContent content;
  // The object's box (a line's: from its start to its end).
  Rect64 frame;
  // Nothing of the item shows outside this: the section's band on this page,
  // a fixed-size subreport's box.
  Rect64 clip;
  // Whether the drawing reaches beyond clip (pens, shadow), so a target must
  // clip it; when false it lies wholly inside.
  bool clipped = false;
  // Where the coordinates of the item's section instance start on the page
  // (the report's left margin, and the instance's top, which lies above the
  // page for the rest of an instance cut by a page break). The Qt targets
  // translate to it and draw in the section's own coordinates, so the
  // device rounds a section's drawing alike on every page it prints on.
  Point origin;
  // Back colour of text, picture and subreport objects (unset: transparent).
  std::optional<Colour> back;
  // A black band kShadowOffset wide right of and below the frame, starting
  // kShadowOffset from its top and left (text, picture, box and subreport objects).
  bool shadow = false;
  Border border;

  template <class T>
  const T* As() const {
    return std::get_if<T>(&content);
  }
  // Moves every coordinate but origin by (dx, dy).
  void Move(std::int64_t dx, std::int64_t dy);
};

struct DisplayPage {
  std::vector<DisplayItem> items;
};

}  // namespace velmora::pages
