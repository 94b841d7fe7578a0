/*
 * Checks font values and stores them, whether they come typed through the setters or as text
 * through SetProperty. SetProperty picks a conversion by dispatch identifier and hands the result
 * to the matching setter, which holds the range check. The setters here check before they assign,
 * so a refused value throws and leaves the font as it was. Bold has no field of its own but
 * overwrites the weight, so of Bold and Weight the one set last wins.
 */
#include "designer/DesignerFont.h"

#include <cmath>

#include "designer/DesignerError.h"
#include "base/NumberText.h"

namespace velmora::designer {

namespace {

[[noreturn]] void typeMismatch(int dispid, TextView value) {
  throw DesignerError(designer_errnum::kTypeMismatch,
                      u"Type mismatch: font property " + fromUtf8(std::to_string(dispid)) +
                          u" cannot take '" + Text(value) + u"'");
}

[[noreturn]] void overflow(TextView what) {
  throw DesignerError(designer_errnum::kOverflow, u"Overflow: " + Text(what));
}

}  // namespace

void DesignerFont::SetName(const Text& name) {
  if (trimSpaces(name).empty())
    throw DesignerError(designer_errnum::kInvalidArgument, u"A font needs a name");
  // Stored as given; the trimming only serves the test.
  name_ = name;
}

void DesignerFont::SetSize(double points) {
  // The finite test is needed for NaN, which neither comparison would refuse. A size of 8.25006 is
  // stored as 82501 / 10000 = 8.2501.
  if (!std::isfinite(points) || points <= 0 || points > 32767) overflow(u"font size");
  size_ = RoundHalfEven(points * 10000.0) / 10000.0;
}

void DesignerFont::SetWeight(std::int16_t weight) {
  if (weight < 0 || weight > 1000) overflow(u"font weight");
  weight_ = weight;
}

void DesignerFont::SetCharset(std::int16_t charset) {
  if (charset < 0 || charset > 255) overflow(u"font charset");
  charset_ = charset;
}

void DesignerFont::SetProperty(int dispid, TextView value) {
  switch (dispid) {
    case font_dispid::kName:
      SetName(Text(value));
      return;
    case font_dispid::kSize: {
      auto v = ParseNumber(value);
      if (!v) typeMismatch(dispid, value);
      SetSize(*v);
      return;
    }
    case font_dispid::kBold:
    case font_dispid::kItalic:
    case font_dispid::kUnderline: {
      auto v = ToTruthValue(value);
      if (!v) typeMismatch(dispid, value);
      if (dispid == font_dispid::kBold) SetBold(*v);
      else if (dispid == font_dispid::kItalic) SetItalic(*v);
      else SetUnderline(*v);
      return;
    }
    case font_dispid::kWeight:
    case font_dispid::kCharset: {
      // Parsing first tells the two errors apart: "abc" is a type mismatch, while 70000 is a
      // number but does not fit 16 bits, so it overflows.
      if (!ParseNumber(value)) typeMismatch(dispid, value);
      auto v = ToShortNumber(value);
      if (!v) overflow(dispid == font_dispid::kWeight ? u"font weight" : u"font charset");
      if (dispid == font_dispid::kWeight) SetWeight(*v);
      else SetCharset(*v);
      return;
    }
    default:
      throw DesignerError(designer_errnum::kInvalidArgument,
                          u"Unknown font property " + fromUtf8(std::to_string(dispid)));
  }
}

}  // namespace velmora::designer
