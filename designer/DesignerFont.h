// The standard font object of the designer's text-bearing report objects.
//
// Bold and Weight are linked as on the standard OLE font: setting Bold sets
// the weight to 700 or 400, and Bold reads true when the weight is above 550.
// Size is kept to four decimal places (the standard font stores it as a
// fixed-point currency value).
#pragma once

#include <cstdint>

#include "base/Text.h"

namespace velmora::designer {

// Standard dispatch identifiers of the font's properties.
namespace font_dispid {
constexpr int kName = 0, kSize = 2, kBold = 3, kItalic = 4, kUnderline = 5, kWeight = 7,
              kCharset = 8;
}

class DesignerFont {
 public:
  const Text& Name() const { return name_; }
  void SetName(const Text& name);  // refuses the empty name
  double Size() const { return size_; }
  void SetSize(double points);     // rounded to 1/10000; refuses <= 0 and > 32767
  bool Bold() const { return weight_ > 550; }
  void SetBold(bool bold) { weight_ = bold ? 700 : 400; }
  bool Italic() const { return italic_; }
  void SetItalic(bool v) { italic_ = v; }
  bool Underline() const { return underline_; }
  void SetUnderline(bool v) { underline_ = v; }
  std::int16_t Weight() const { return weight_; }
  void SetWeight(std::int16_t weight);  // refuses values outside 0..1000
  std::int16_t Charset() const { return charset_; }
  void SetCharset(std::int16_t charset);  // refuses values outside 0..255

  // Sets the property with that dispatch identifier from a text, converted
  // as the standard font converts a variant: flags take "True"/"False" in any
  // case or a number (0 false, anything else true); Size, Weight and Charset
  // take numbers (a fraction rounds half to even for the whole-number ones).
  // Throws DesignerError 13 (type mismatch) for a text that does not
  // convert, 6 (overflow) for a number out of range.
  void SetProperty(int dispid, TextView value);

  bool operator==(const DesignerFont&) const = default;

 private:
  Text name_ = u"Arial";
  double size_ = 8.0;
  std::int16_t weight_ = 400;
  bool italic_ = false;
  bool underline_ = false;
  std::int16_t charset_ = 0;
};

}  // namespace velmora::designer
