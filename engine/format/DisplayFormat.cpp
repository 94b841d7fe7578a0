/*
 * Shows a value the way a format string asks. The constructor does the parsing once: it matches a
 * named format, or else splits the string into sections and compiles them as text, date or number
 * patterns, the first section deciding which. Apply only reads that state. It passes errors
 * through, turns the value into a number or a date serial, and checks the range before it makes
 * digits or date fields. A value that does not convert shows as plain text, Null usually stays
 * Null, and a number out of range comes back as an error value.
 */
#include "engine/format/DisplayFormat.h"

#include <cmath>
#include <vector>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/format/DatePattern.h"
#include "engine/format/DecimalDigits.h"
#include "engine/format/FormatPieces.h"
#include "engine/format/NumberPattern.h"
#include "engine/format/TextPattern.h"

namespace velmora::engine::format {

// numbers and texts run parallel to sections, with an entry for empty sections too, because Apply
// uses one index for both the pattern and its colour.
struct DisplayFormat::Custom {
  std::vector<Section> sections;
  std::vector<NumberPattern> numbers;  // CustomNumber: one per section
  std::vector<DatePattern> dates;      // CustomDate: the first section
  std::vector<TextPattern> texts;      // CustomText: one per section
};

namespace {

struct NamedFormat {
  const char16_t* name;  // in lower case
  int kind;
};

Value overflow() { return Value::Err(u"Overflow: the number is too large to format"); }
Value dateOverflow() { return Value::Err(u"Overflow: the number is no date of the years 100 to 9999"); }

// digits grouped by three with the separator when group is set.
Text grouped(const std::string& whole, bool group, const Text& separator) {
  Text out;
  const std::string digits = whole.empty() ? "0" : whole;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // Counts the digits still to come, so the short group stands first: 1234567 gets separators at
    // k = 1 and k = 4.
    if (group && k > 0 && (digits.size() - k) % 3 == 0) out += separator;
    out.push_back(static_cast<char16_t>(digits[k]));
  }
  return out;
}

// The magnitude with decimals places: "1,234.50". zero tells whether every
// digit shown is 0.
Text fixedText(double magnitude, int decimals, bool group, const Text& thousands, const Text& point, bool& zero) {
  const DecimalDigits d = RoundDecimal(magnitude, decimals);
  zero = d.zero;
  Text out = grouped(d.whole, group, thousands);
  if (decimals > 0) out += point + Text(d.fraction.begin(), d.fraction.end());
  return out;
}

// zero is judged after rounding, so -0.001 with two decimals shows as "0.00" without a minus.
Text signed_(bool negative, bool zero, Text body) { return negative && !zero ? u"-" + body : body; }

// An amount of money with symbol in the locale's place and form.
Text money(double d, int decimals, const Text& symbol, const LocaleInfo& locale) {
  bool zero = true;
  const Text amount = fixedText(std::fabs(d), decimals, true, locale.moneyThousands, locale.moneyDecimal, zero);
  const Text space = locale.symbolSpace ? u" " : u"";
  const Text body = symbol.empty() ? amount : (locale.symbolBefore ? symbol + space + amount : amount + space + symbol);
  if (d >= 0 || zero) return body;
  return locale.negativeInParentheses ? u"(" + body + u")" : u"-" + body;
}

Text scientific(double d, int decimals, const LocaleInfo& locale) {
  // Builds the section a user would write as "0.00E+00", one sign per piece, so that NumberPattern
  // works out the exponent here too. It is given the magnitude, and the minus is put back
  // afterwards.
  Section section;
  section.empty = false;
  section.pieces.push_back({Piece::Kind::Sign, u"0"});
  if (decimals > 0) {
    section.pieces.push_back({Piece::Kind::Sign, u"."});
    for (int i = 0; i < decimals; ++i) section.pieces.push_back({Piece::Kind::Sign, u"0"});
  }
  for (const char16_t* s : {u"E", u"+", u"0", u"0"}) section.pieces.push_back({Piece::Kind::Sign, s});
  const auto shown = NumberPattern(section).Show(std::fabs(d), locale);
  return signed_(d < 0, shown->zero, shown->text);
}

// The number a value stands for in a number format: numbers, currency,
// booleans, dates, and texts that read as a number.
std::optional<double> numberFor(const Value& v) { return NumberOf(v); }

// The date a value stands for in a date format: dates, numbers as serials,
// texts that read as a date or a number.
std::optional<double> dateFor(const Value& v) {
  // The date reading is tried first, so a text that passes both as a date and as a number is taken
  // as a date. Only the rest can count as serials.
  if (v.kind == ValueKind::String) {
    const std::string s = toUtf8(v.text);
    if (auto d = ParseDateText(s.data(), s.data() + s.size())) return d;
  }
  return NumberOf(v);
}

}  // namespace

// Defaulted here and not in the class, because Custom is defined only in this file and destroying
// what custom_ owns needs the complete type.
DisplayFormat::~DisplayFormat() = default;
DisplayFormat::DisplayFormat(DisplayFormat&&) noexcept = default;
DisplayFormat& DisplayFormat::operator=(DisplayFormat&&) noexcept = default;

DisplayFormat::DisplayFormat(TextView format, int decimals)
    : decimals_(decimals >= 0 && decimals <= 15 ? decimals : kAutoDecimals) {
  const Text name = foldCase(trimSpaces(format));
  if (name.empty()) return;
  static constexpr struct {
    const char16_t* name;
    Kind kind;
  } kNamed[] = {
      {u"general number", Kind::GeneralNumber}, {u"currency", Kind::Currency},       {u"euro", Kind::Euro},
      {u"fixed", Kind::Fixed},                  {u"standard", Kind::Standard},       {u"percent", Kind::Percent},
      {u"scientific", Kind::Scientific},        {u"yes/no", Kind::YesNo},            {u"true/false", Kind::TrueFalse},
      {u"on/off", Kind::OnOff},                 {u"general date", Kind::GeneralDate}, {u"long date", Kind::LongDate},
      {u"medium date", Kind::MediumDate},       {u"short date", Kind::ShortDate},    {u"long time", Kind::LongTime},
      {u"medium time", Kind::MediumTime},       {u"short time", Kind::ShortTime},
  };
  for (const auto& named : kNamed) {
    if (name == named.name) {
      kind_ = named.kind;
      return;
    }
  }
  custom_ = std::make_unique<Custom>();
  // Reads format and not the trimmed, folded name: the case of a marker tells AM/PM from am/pm,
  // and outer spaces are left for the sections.
  custom_->sections = ReadSections(format);
  const Section& first = custom_->sections.front();
  if (TextPattern::IsTextSection(first)) {
    kind_ = Kind::CustomText;
    for (const Section& s : custom_->sections) custom_->texts.emplace_back(s);
  } else if (DatePattern::IsDateSection(first)) {
    kind_ = Kind::CustomDate;
    // Dates use the first section only, so negative serials and Null get no section of their own.
    custom_->dates.emplace_back(first);
  } else {
    kind_ = Kind::CustomNumber;
    for (const Section& s : custom_->sections) custom_->numbers.emplace_back(s);
  }
}

DisplayFormat::Shown DisplayFormat::Apply(const Value& v, const LocaleInfo& locale) const {
  Shown shown;
  if (v.isError()) {
    shown.text = v;
    return shown;
  }
  if (kind_ == Kind::None) {
    shown.text = v.isNull() ? Value::Null() : Value::Str(TextOf(v, locale));
    return shown;
  }
  const int places = decimals_ == kAutoDecimals ? 2 : decimals_;
  // Returns a copy of shown, colour included, so a case that has a colour must set it before
  // calling this. asItIs goes through here too, except for Null.
  auto text = [&](Text t) {
    shown.text = Value::Str(std::move(t));
    return shown;
  };
  // A value the format has no form for shows as it is.
  auto asItIs = [&] { return v.isNull() ? Shown{Value::Null(), {}} : text(TextOf(v, locale)); };

  switch (kind_) {
    case Kind::None: break;
    case Kind::GeneralNumber:
    case Kind::Currency:
    case Kind::Euro:
    case Kind::Fixed:
    case Kind::Standard:
    case Kind::Percent:
    case Kind::Scientific:
    case Kind::YesNo:
    case Kind::TrueFalse:
    case Kind::OnOff: {
      const std::optional<double> n = numberFor(v);
      if (!n) return asItIs();
      // Has to come before any rounding: RoundDecimal gives zero digits for an infinite magnitude,
      // which would show as 0.00.
      if (!std::isfinite(*n)) return Shown{overflow(), {}};
      const double d = *n;
      bool zero = true;
      switch (kind_) {
        case Kind::GeneralNumber: return text(GeneralNumber(d, locale));
        case Kind::Currency:
          // With automatic decimals, currency follows the locale's own count and not the two in
          // places.
          return text(money(d, decimals_ == kAutoDecimals ? locale.moneyDecimals : decimals_, locale.currencySymbol, locale));
        case Kind::Euro: return text(money(d, places, u"€", locale));
        case Kind::Fixed: {
          Text body = fixedText(std::fabs(d), places, false, locale.thousands, locale.decimal, zero);
          return text(signed_(d < 0, zero, std::move(body)));
        }
        case Kind::Standard: {
          Text body = fixedText(std::fabs(d), places, true, locale.thousands, locale.decimal, zero);
          return text(signed_(d < 0, zero, std::move(body)));
        }
        case Kind::Percent: {
          const double p = std::fabs(d) * 100;
          // A finite d can still overflow in the product, as 1e307 * 100 does.
          if (!std::isfinite(p)) return Shown{overflow(), {}};
          Text body = fixedText(p, places, false, locale.thousands, locale.decimal, zero);
          return text(signed_(d < 0, zero, std::move(body)) + u"%");
        }
        case Kind::Scientific: return text(scientific(d, places, locale));
        case Kind::YesNo: return text(d != 0 ? u"Yes" : u"No");
        case Kind::TrueFalse: return text(d != 0 ? u"True" : u"False");
        case Kind::OnOff: return text(d != 0 ? u"On" : u"Off");
        default: break;
      }
      break;
    }
    case Kind::GeneralDate:
    case Kind::LongDate:
    case Kind::MediumDate:
    case Kind::ShortDate:
    case Kind::LongTime:
    case Kind::MediumTime:
    case Kind::ShortTime: {
      const std::optional<double> d = dateFor(v);
      if (!d) return asItIs();
      if (!InDateRange(*d)) return Shown{dateOverflow(), {}};
      static constexpr const char* kNames[] = {"General Date", "Long Date", "Medium Date", "Short Date",
                                               "Long Time", "Medium Time", "Short Time"};
      // The index is the distance from Kind::GeneralDate, so kNames must keep the order of the
      // enumerators, and those seven must stay adjacent.
      return text(DateText(*d, kNames[static_cast<int>(kind_) - static_cast<int>(Kind::GeneralDate)], locale));
    }
    case Kind::CustomDate: {
      if (v.isNull()) return asItIs();
      const std::optional<double> d = dateFor(v);
      if (!d) return asItIs();
      if (!InDateRange(*d)) return Shown{dateOverflow(), {}};
      shown.colour = custom_->sections.front().colour;
      return text(custom_->dates.front().Show(*d, locale));
    }
    case Kind::CustomText: {
      const std::vector<Section>& sections = custom_->sections;
      const bool blank = v.isNull() || (v.kind == ValueKind::String && v.text.empty());
      // Null and the empty string share the second section. Without a usable one they part: Null
      // stays Null below, while an empty string still goes through the first section and can pick
      // up its literal text.
      if (blank && sections.size() >= 2 && !sections[1].empty) {
        shown.colour = sections[1].colour;
        return text(custom_->texts[1].Show(u""));
      }
      if (v.isNull()) return asItIs();
      shown.colour = sections.front().colour;
      return text(custom_->texts.front().Show(TextOf(v, locale)));
    }
    case Kind::CustomNumber: {
      const std::vector<Section>& sections = custom_->sections;
      if (v.isNull()) {
        // Null has no number, so the fourth section is shown with 0 in its placeholders. With
        // fewer sections, or an empty fourth, the result is Null.
        if (sections.size() >= 4 && !sections[3].empty) {
          shown.colour = sections[3].colour;
          return text(custom_->numbers[3].Show(0, locale)->text);
        }
        return asItIs();
      }
      const std::optional<double> n = numberFor(v);
      if (!n) return asItIs();
      if (!std::isfinite(*n)) return Shown{overflow(), {}};
      // The section: zero, negative (shown without its minus, the section
      // writes its own), else the first; an empty section takes the first.
      std::size_t at = 0;
      // The choice looks at the value before rounding: -0.001 under a two-decimal format takes the
      // negative section, not the zero one, although its digits all show as 0. With only two
      // sections, zero stays with the first.
      if (*n == 0 && sections.size() >= 3 && !sections[2].empty) at = 2;
      else if (*n < 0 && sections.size() >= 2 && !sections[1].empty) at = 1;
      const std::optional<NumberPattern::Shown> body = custom_->numbers[at].Show(std::fabs(*n), locale);
      if (!body) return Shown{overflow(), {}};
      shown.colour = sections[at].colour;
      // With no section of its own a negative value leads with a minus,
      // unless every digit it shows is 0.
      const bool minus = at == 0 && *n < 0 && !body->zero;
      return text(minus ? u"-" + body->text : body->text);
    }
  }
  // The kinds that reach the switch return inside it, None having been handled at the top; this
  // closes the path left by the break statements.
  return asItIs();
}

}  // namespace velmora::engine::format
