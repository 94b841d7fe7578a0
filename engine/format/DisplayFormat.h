// A display format compiled once: Access's Format text (a named format or a
// custom one of up to four sections) with its DecimalPlaces, applied to a
// value with a locale's separators, currency and names. The Format property
// of a text box and the Format function of an expression both use it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/LocaleInfo.h"
#include "engine/Value.h"

namespace velmora::engine::format {

// DecimalPlaces Auto: the named format's own number of decimals.
inline constexpr int kAutoDecimals = -1;

class DisplayFormat {
 public:
  // format as Access keeps it ("Standard", "#,##0.00 €;-#,##0.00 €");
  // decimals 0 to 15, anything else is Auto.
  explicit DisplayFormat(TextView format, int decimals = kAutoDecimals);
  ~DisplayFormat();
  DisplayFormat(DisplayFormat&&) noexcept;
  DisplayFormat& operator=(DisplayFormat&&) noexcept;

  // No format at all: the value shows as it would without one.
  bool Empty() const { return kind_ == Kind::None; }

  struct Shown {
    Value text;                          // a string; Null for a Null with no section for it; an error passes on
    std::optional<std::int32_t> colour;  // a section's [colour], as an Access colour number
  };
  // The value in this format. An error value stays that error; a number too
  // large to show, or a date outside the years 100 to 9999, gives an error.
  Shown Apply(const Value& value, const LocaleInfo& locale) const;

 private:
  enum class Kind {
    None, GeneralNumber, Currency, Euro, Fixed, Standard, Percent, Scientific, YesNo, TrueFalse, OnOff,
    GeneralDate, LongDate, MediumDate, ShortDate, LongTime, MediumTime, ShortTime, CustomNumber, CustomDate, CustomText
  };
  struct Custom;
  Kind kind_ = Kind::None;
  int decimals_ = kAutoDecimals;
  std::unique_ptr<Custom> custom_;
};

}  // namespace velmora::engine::format
