#include "engine/format/NumberPattern.h"

#include <cmath>

#include "engine/format/DecimalDigits.h"

namespace velmora::engine::format {

namespace {

using Kind = Piece::Kind;

Text ascii(const std::string& s) { return Text(s.begin(), s.end()); }

// x / 10^exponent in two steps, so that neither power leaves the doubles
// (the smallest numbers have exponents down to -324, beyond 10^-308).
double scaled(double x, int exponent) {
  const int half = exponent / 2;
  return x / std::pow(10.0, half) / std::pow(10.0, exponent - half);
}

}  // namespace

NumberPattern::NumberPattern(const Section& section) {
  enum class Region { Whole, Decimals, Exponent } region = Region::Whole;
  std::vector<int> commas;          // the whole placeholders before each comma
  std::vector<int> trailingCommas;  // the decimal placeholders before each comma among them
  auto literal = [this](TextView text) {
    if (!items_.empty() && items_.back().kind == Item::Kind::Literal) items_.back().text += text;
    else items_.push_back({Item::Kind::Literal, Text(text)});
  };
  const std::vector<Piece>& pieces = section.pieces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (p.kind == Kind::Literal) {
      literal(p.text);
      continue;
    }
    if (p.kind == Kind::Fill) continue;
    const char16_t c = p.text[0];
    if (c == u'0' || c == u'#') {
      const bool zero = c == u'0';
      hasDigits_ = true;
      if (region == Region::Whole) {
        items_.push_back({Item::Kind::Whole, {}, zero});
        ++wholePlaces_;
        if (zero && wholeAtLeast_ == 0) wholeAtLeast_ = -wholePlaces_;  // fixed below: counted from the right
      } else if (region == Region::Decimals) {
        items_.push_back({Item::Kind::Decimal, {}, zero});
        ++decimals_;
        if (zero) decimalsAtLeast_ = decimals_;
      } else if (zero) {
        ++exponentAtLeast_;
      }
    } else if (c == u'.' && region == Region::Whole) {
      items_.push_back({Item::Kind::Point});
      region = Region::Decimals;
    } else if (c == u',' && region == Region::Whole) {
      commas.push_back(wholePlaces_);
    } else if (c == u',' && region == Region::Decimals) {
      trailingCommas.push_back(decimals_);
    } else if (c == u',') {
      // A comma in the exponent means nothing.
    } else if (c == u'%') {
      ++percents_;
      literal(u"%");
    } else if ((c == u'E' || c == u'e') && region != Region::Exponent && hasDigits_ && i + 1 < pieces.size() &&
               (IsSign(pieces[i + 1], u'+') || IsSign(pieces[i + 1], u'-'))) {
      items_.push_back({Item::Kind::Exponent, Text(1, c), false, IsSign(pieces[i + 1], u'+')});
      scientific_ = true;
      region = Region::Exponent;
      ++i;
    } else if (c == u'!') {
      // Left alignment: the control's alignment decides where the text goes.
    } else {
      literal(p.text);
    }
  }
  // The leftmost 0 makes every placeholder right of it a digit always shown.
  if (wholeAtLeast_ < 0) wholeAtLeast_ = wholePlaces_ + wholeAtLeast_ + 1;
  for (int before : commas) {
    if (before > 0 && before < wholePlaces_) group_ = true;
    else if (before > 0 && before == wholePlaces_) ++thousandths_;
  }
  // Commas right of every digit placeholder ("0.0,,") divide by 1000 each.
  for (int before : trailingCommas)
    if (before == decimals_) ++thousandths_;
}

std::optional<NumberPattern::Shown> NumberPattern::Show(double magnitude, const LocaleInfo& locale) const {
  Shown shown;
  if (!hasDigits_ && wholePlaces_ == 0) {
    // Literal text only (";;\Z\e\r\o", "\"None\""): no digits at all.
    for (const Item& item : items_)
      if (item.kind == Item::Kind::Literal) shown.text += item.text;
      else if (item.kind == Item::Kind::Point) shown.text += locale.decimal;
    shown.zero = true;
    return shown;
  }
  double x = magnitude * std::pow(100.0, percents_) / std::pow(1000.0, thousandths_);
  if (!std::isfinite(x)) return std::nullopt;
  int exponent = 0;
  DecimalDigits digits;
  if (scientific_) {
    const int wholeDigits = wholePlaces_ > 0 ? wholePlaces_ : 1;
    if (x > 0) {
      exponent = static_cast<int>(std::floor(std::log10(x))) - (wholeDigits - 1);
      digits = RoundDecimal(scaled(x, exponent), decimals_);
      if (static_cast<int>(digits.whole.size()) > wholeDigits) {
        ++exponent;
        digits = RoundDecimal(scaled(x, exponent), decimals_);
      }
    } else {
      digits = RoundDecimal(0, decimals_);
    }
  } else {
    digits = RoundDecimal(x, decimals_);
  }
  shown.zero = digits.zero;

  // The whole digits, at least as many as the 0 placeholders ask for, each
  // with the thousands separator that goes before it.
  std::string whole = digits.whole;
  if (static_cast<int>(whole.size()) < wholeAtLeast_) whole.insert(0, static_cast<std::size_t>(wholeAtLeast_) - whole.size(), '0');
  std::vector<Text> units;
  units.reserve(whole.size());
  for (std::size_t k = 0; k < whole.size(); ++k) {
    Text unit;
    const std::size_t fromRight = whole.size() - k;
    if (group_ && k > 0 && fromRight % 3 == 0) unit = locale.thousands;
    unit.push_back(static_cast<char16_t>(whole[k]));
    units.push_back(std::move(unit));
  }
  // The decimals, without the trailing zeros that # placeholders leave out.
  std::string decimals = digits.fraction;
  while (static_cast<int>(decimals.size()) > decimalsAtLeast_ && decimals.back() == '0') decimals.pop_back();

  const long long spare = static_cast<long long>(units.size()) - wholePlaces_;  // digits beyond the placeholders
  int wholeSeen = 0, decimalSeen = 0;
  bool wholeShown = false;
  auto showAllWhole = [&] {
    if (wholeShown) return;
    for (const Text& u : units) shown.text += u;
    wholeShown = true;
  };
  for (const Item& item : items_) {
    switch (item.kind) {
      case Item::Kind::Literal: shown.text += item.text; break;
      case Item::Kind::Whole: {
        const long long at = spare + wholeSeen;  // the unit this placeholder shows
        if (wholeSeen == 0) {
          for (long long k = 0; k <= at && k < static_cast<long long>(units.size()); ++k) shown.text += units[static_cast<std::size_t>(k)];
        } else if (at >= 0 && at < static_cast<long long>(units.size())) {
          shown.text += units[static_cast<std::size_t>(at)];
        }
        ++wholeSeen;
        wholeShown = true;
        break;
      }
      case Item::Kind::Point:
        showAllWhole();
        shown.text += locale.decimal;
        break;
      case Item::Kind::Decimal:
        showAllWhole();
        if (decimalSeen < static_cast<int>(decimals.size())) shown.text.push_back(static_cast<char16_t>(decimals[static_cast<std::size_t>(decimalSeen)]));
        ++decimalSeen;
        break;
      case Item::Kind::Exponent: {
        showAllWhole();
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(e.size()) < exponentAtLeast_) e.insert(0, static_cast<std::size_t>(exponentAtLeast_) - e.size(), '0');
        shown.text += item.text;
        if (exponent < 0) shown.text += u"-";
        else if (item.plus) shown.text += u"+";
        shown.text += ascii(e);
        break;
      }
    }
  }
  return shown;
}

}  // namespace velmora::engine::format
