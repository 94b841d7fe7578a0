// The operators of the formula language.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/Operators.h"
#include "base/NumberText.h"

namespace velmora::engine::formula {

namespace {

Value mismatch(const Value& a, const Value& b, const Text& op) {
  (void)a;
  (void)b;
  return Value::Err(u"type mismatch in '" + op + u"'");
}

std::optional<double> numeric(const Value& v) { return NumberOf(v); }

// Rounds half to even into a 64-bit whole number, as \ and Mod do.
std::optional<std::int64_t> wholeOf(const Value& v) {
  auto d = NumberOf(v);
  if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(RoundHalfEven(*d));
}

Value numberResult(double d) {
  if (!std::isfinite(d)) return Value::Err(u"overflow");
  return Value::Num(d);
}

// Case-insensitive Like: * any run, ? one character, # one digit, [list] / [!list].
bool likeMatch(TextView s, TextView p) {
  std::size_t si = 0, pi = 0, starP = TextView::npos, starS = 0;
  auto matchOne = [&](std::size_t& pj, char16_t c) -> bool {
    const char16_t pc = p[pj];
    if (pc == u'?') { ++pj; return true; }
    if (pc == u'#') { ++pj; return c >= u'0' && c <= u'9'; }
    if (pc == u'[') {
      std::size_t close = p.find(u']', pj + 1);
      if (close == TextView::npos) { ++pj; return foldCase(c) == u'['; }
      TextView list = p.substr(pj + 1, close - pj - 1);
      bool negate = !list.empty() && list[0] == u'!';
      if (negate) list.remove_prefix(1);
      bool found = false;
      const char16_t fc = foldCase(c);
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (k + 2 < list.size() && list[k + 1] == u'-') {
          if (fc >= foldCase(list[k]) && fc <= foldCase(list[k + 2])) found = true;
          k += 2;
        } else if (foldCase(list[k]) == fc) {
          found = true;
        }
      }
      pj = close + 1;
      return found != negate;
    }
    ++pj;
    return foldCase(pc) == foldCase(c);
  };
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == u'*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    std::size_t pj = pi;
    if (pi < p.size() && matchOne(pj, s[si])) {
      pi = pj;
      ++si;
      continue;
    }
    if (starP == TextView::npos) return false;
    pi = starP;
    si = ++starS;
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

}  // namespace

std::optional<bool> TruthOf(const Value& v) {
  switch (v.kind) {
    case ValueKind::Boolean: return v.boolean;
    case ValueKind::Number:
    case ValueKind::Date: return v.number != 0;
    case ValueKind::Currency: return v.currency != 0;
    case ValueKind::String: {
      if (equalsIgnoreCase(v.text, u"true")) return true;
      if (equalsIgnoreCase(v.text, u"false")) return false;
      auto d = NumberOf(v);
      if (d) return *d != 0;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

Value CompareValues(const Text& op, const Value& a, const Value& b) {
  if (a.isError()) return a;
  if (b.isError()) return b;
  if (a.isNull() || b.isNull()) return Value::Null();
  int c = 0;
  const bool as = a.kind == ValueKind::String, bs = b.kind == ValueKind::String;
  if (as && bs) {
    const Text fa = foldCase(a.text), fb = foldCase(b.text);
    c = fa < fb ? -1 : (fb < fa ? 1 : 0);
  } else if (as != bs) {
    // Text against a number or date: as numbers when the text reads as one,
    // else the number sorts first.
    const Value& text = as ? a : b;
    auto d = NumberOf(text);
    std::optional<double> other = NumberOf(as ? b : a);
    if (!d) {
      const std::string s = toUtf8(text.text);
      if ((as ? b : a).kind == ValueKind::Date) d = ParseDateTextValue(s);
    }
    if (d && other) {
      const double x = as ? *d : *other, y = as ? *other : *d;
      c = x < y ? -1 : (y < x ? 1 : 0);
    } else {
      c = as ? 1 : -1;
    }
  } else {
    const double x = *NumberOf(a), y = *NumberOf(b);
    c = x < y ? -1 : (y < x ? 1 : 0);
  }
  bool r = false;
  if (op == u"=") r = c == 0;
  else if (op == u"<>") r = c != 0;
  else if (op == u"<") r = c < 0;
  else if (op == u">") r = c > 0;
  else if (op == u"<=") r = c <= 0;
  else if (op == u">=") r = c >= 0;
  return Value::Bool(r);
}

std::optional<double> ParseDateTextValue(const std::string& s) {
  return ParseDateText(s.data(), s.data() + s.size());
}

Value ApplyUnary(const Text& op, const Value& a) {
  if (a.isError()) return a;
  if (op == u"is null") return Value::Bool(a.isNull());
  if (op == u"is not null") return Value::Bool(!a.isNull());
  if (a.isNull()) return a;
  if (op == u"not") {
    auto t = TruthOf(a);
    if (!t) return Value::Err(u"type mismatch in 'Not'");
    return Value::Bool(!*t);
  }
  if (op == u"+") {
    if (!NumberOf(a)) return Value::Err(u"type mismatch in unary '+'");
    return a.kind == ValueKind::String ? Value::Num(*NumberOf(a)) : a;
  }
  // unary minus
  switch (a.kind) {
    case ValueKind::Currency: return Value::Cur(-a.currency);
    case ValueKind::Date: return Value::DateSerial(-a.number);
    default: {
      auto d = NumberOf(a);
      if (!d) return Value::Err(u"type mismatch in unary '-'");
      return Value::Num(-*d);
    }
  }
}

Value ApplyBinary(const Text& op, const Value& a, const Value& b, const LocaleInfo& locale) {
  // Arithmetic on two numbers, the common case, first.
  if (op.size() == 1 && a.kind == ValueKind::Number && b.kind == ValueKind::Number) {
    switch (op[0]) {
      case u'+': return numberResult(a.number + b.number);
      case u'-': return numberResult(a.number - b.number);
      case u'*': return numberResult(a.number * b.number);
      default: break;
    }
  }
  if (op == u"&") {
    if (a.isError()) return a;
    if (b.isError()) return b;
    if (a.isNull() && b.isNull()) return Value::Null();
    return Value::Str(TextOf(a, locale) + TextOf(b, locale));
  }
  if (op == u"and" || op == u"or" || op == u"xor" || op == u"eqv" || op == u"imp") {
    if (a.isError()) return a;
    if (b.isError()) return b;
    std::optional<bool> x = TruthOf(a), y = TruthOf(b);
    if ((!x && !a.isNull()) || (!y && !b.isNull())) return Value::Err(u"type mismatch in '" + op + u"'");
    if (op == u"and") {
      if ((x && !*x) || (y && !*y)) return Value::Bool(false);
      if (!x || !y) return Value::Null();
      return Value::Bool(true);
    }
    if (op == u"or") {
      if ((x && *x) || (y && *y)) return Value::Bool(true);
      if (!x || !y) return Value::Null();
      return Value::Bool(false);
    }
    if (op == u"imp") {
      if ((x && !*x) || (y && *y)) return Value::Bool(true);
      if (!x || !y) return Value::Null();
      return Value::Bool(false);
    }
    if (!x || !y) return Value::Null();
    return Value::Bool(op == u"xor" ? *x != *y : *x == *y);
  }
  if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
    return CompareValues(op, a, b);
  if (a.isError()) return a;
  if (b.isError()) return b;
  if (op == u"like") {
    if (a.isNull() || b.isNull()) return Value::Null();
    return Value::Bool(likeMatch(TextOf(a, locale), TextOf(b, locale)));
  }
  if (a.isNull() || b.isNull()) return Value::Null();
  const bool as = a.kind == ValueKind::String, bs = b.kind == ValueKind::String;
  if (op == u"+" && as && bs) return Value::Str(a.text + b.text);
  auto x = numeric(a), y = numeric(b);
  if (!x || !y) return mismatch(a, b, op);
  const bool ad = a.kind == ValueKind::Date, bd = b.kind == ValueKind::Date;
  const bool ac = a.kind == ValueKind::Currency, bc = b.kind == ValueKind::Currency;
  if (op == u"+") {
    if (ad || bd) return Value::DateSerial(*x + *y);
    if (ac && bc) return Value::Cur(a.currency + b.currency);
    return numberResult(*x + *y);
  }
  if (op == u"-") {
    if (ad && bd) return Value::Num(*x - *y);
    if (ad) return Value::DateSerial(*x - *y);
    if (ac && bc) return Value::Cur(a.currency - b.currency);
    return numberResult(*x - *y);
  }
  if (op == u"*") {
    if (ac && bc) return Value::Cur(static_cast<std::int64_t>(std::llround(static_cast<double>(a.currency) * b.currency / 10000.0)));
    return numberResult(*x * *y);
  }
  if (op == u"/") {
    if (*y == 0) return Value::Err(u"division by zero");
    return numberResult(*x / *y);
  }
  if (op == u"^") {
    if (*x < 0 && std::floor(*y) != *y) return Value::Err(u"invalid argument to '^'");
    return numberResult(std::pow(*x, *y));
  }
  if (op == u"\\" || op == u"mod") {
    auto i = wholeOf(a), j = wholeOf(b);
    if (!i || !j) return Value::Err(u"overflow");
    if (*j == 0) return Value::Err(u"division by zero");
    return Value::Num(static_cast<double>(op == u"mod" ? *i % *j : *i / *j));
  }
  return Value::Err(u"unknown operator '" + op + u"'");
}

}  // namespace velmora::engine::formula
