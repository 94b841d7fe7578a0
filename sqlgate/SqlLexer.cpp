#include "sqlgate/SqlLexer.h"

#include <cstdio>

#include "sqlgate/SqlGateError.h"

namespace velmora::sqlgate {

namespace {

struct Range {
  char16_t first, last;
};

// Letters, combining marks and digits of scripts names are written in.
// Left out on purpose: Latin-1 punctuation, spacing modifier letters
// (ʹ ʺ ʻ ʼ look like quotes), Greek ; and ·, Armenian and Hebrew
// punctuation, Arabic comma, semicolon and full stop, general punctuation
// (‘ ’ “ ” ′ ″ and the special spaces), CJK punctuation, full-width forms.
constexpr Range kNameRanges[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF}, {0x0300, 0x036F}, {0x0370, 0x037D},
    {0x037F, 0x0386}, {0x0388, 0x03FF}, {0x0400, 0x0482}, {0x048A, 0x052F}, {0x0531, 0x0556},
    {0x0561, 0x0587}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x05D0, 0x05EA}, {0x0610, 0x061A}, {0x0620, 0x0669}, {0x066E, 0x06D3},
    {0x06D5, 0x06DC}, {0x06DF, 0x06E8}, {0x06EA, 0x06FC}, {0x06FF, 0x06FF}, {0x0750, 0x077F},
    {0x0900, 0x0963}, {0x0966, 0x096F}, {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E50, 0x0E59},
    {0x10A0, 0x10FA}, {0x1E00, 0x1FBC}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB}, {0x1FE0, 0x1FEC},
    {0x1FF2, 0x1FFC}, {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x30FC, 0x30FE}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    // Persian and other Arabic-script words join their parts with the
    // zero-width non-joiner.
    {0x200C, 0x200C},
};

Text describe(char16_t c) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  if (c >= 0x20 && c < 0x7F) return u"'" + Text(1, c) + u"' (" + fromUtf8(hex) + u")";
  Text shown = (c >= 0x80 && (c < 0xD800 || c > 0xDFFF)) ? u"'" + Text(1, c) + u"' " : Text();
  return shown + u"(" + fromUtf8(hex) + u")";
}

[[noreturn]] void refuse(const Text& what, std::size_t at) {
  throw SqlGateError(gate_errnum::kRefused,
                     what + u" at position " + fromUtf8(std::to_string(at + 1)) + u" is not allowed in report SQL");
}

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

class Lexer {
 public:
  Lexer(TextView text, SqlDialect dialect, bool parameterMarks)
      : s_(text), d_(dialect), parameterMarks_(parameterMarks) {}

  std::vector<SqlToken> run() {
    checkCharacters();
    while (i_ < s_.size()) {
      const char16_t c = s_[i_];
      if (isSpace(c)) {
        ++i_;
        continue;
      }
      const std::size_t start = i_;
      if (c == u'\'') {
        push(SqlTokenKind::String, quoted(u'\''), start);
      } else if (c == u'"') {
        const bool isString = d_ == SqlDialect::Access || d_ == SqlDialect::MariaDb;
        push(isString ? SqlTokenKind::String : SqlTokenKind::QuotedName, quoted(u'"'), start);
      } else if (c == u'`') {
        if (d_ != SqlDialect::Sqlite && d_ != SqlDialect::MariaDb)
          refuse(u"the quote `, which " + DialectName(d_) + u" does not use,", start);
        push(SqlTokenKind::QuotedName, quoted(u'`'), start);
      } else if (c == u'[') {
        if (d_ != SqlDialect::Sqlite && d_ != SqlDialect::Access)
          refuse(u"the bracket [, which " + DialectName(d_) + u" does not read as a quote,", start);
        push(SqlTokenKind::QuotedName, bracketed(), start);
      } else if (c == u'#') {
        if (d_ != SqlDialect::Access) refuse(u"the character '#' (a comment in MariaDB)", start);
        push(SqlTokenKind::DateLiteral, dateLiteral(), start);
      } else if (isDigit(c) || (c == u'.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1]))) {
        push(SqlTokenKind::Number, number(), start);
      } else if (isAsciiLetter(c) || c == u'_' || (c >= 0x80 && IsSqlNameCharacter(c))) {
        push(SqlTokenKind::Word, word(), start);
      } else {
        push(SqlTokenKind::Symbol, symbol(), start);
      }
    }
    push(SqlTokenKind::End, Text(), s_.size());
    return std::move(tokens_);
  }

 private:
  void push(SqlTokenKind kind, Text text, std::size_t at) { tokens_.push_back({kind, std::move(text), at}); }

  // Characters refused anywhere, even inside quotes: a NUL would end the
  // text early in a driver that reads it as a C string, and a lone
  // surrogate has no UTF-8 form.
  void checkCharacters() {
    for (std::size_t k = 0; k < s_.size(); ++k) {
      const char16_t c = s_[k];
      if ((c < 0x20 && !isSpace(c)) || c == 0x7F) refuse(u"the control character " + describe(c), k);
      if (c >= 0xD800 && c <= 0xDBFF) {
        if (k + 1 < s_.size() && s_[k + 1] >= 0xDC00 && s_[k + 1] <= 0xDFFF) {
          ++k;
          continue;
        }
        refuse(u"the broken character " + describe(c), k);
      }
      if (c >= 0xDC00 && c <= 0xDFFF) refuse(u"the broken character " + describe(c), k);
    }
  }

  Text quoted(char16_t q) {
    const std::size_t start = i_++;
    Text out;
    while (i_ < s_.size()) {
      const char16_t c = s_[i_];
      if (c == q) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
          out.push_back(q);
          i_ += 2;
          continue;
        }
        ++i_;
        if (q != u'\'' && out.empty() && !(q == u'"' && (d_ == SqlDialect::Access || d_ == SqlDialect::MariaDb)))
          refuse(u"an empty quoted name", start);
        return out;
      }
      if (c == u'\\' && d_ == SqlDialect::MariaDb && q != u'`') {
        // MariaDB reads a backslash in a string as an escape; only the two
        // that keep the text as written are taken.
        if (i_ + 1 < s_.size() && (s_[i_ + 1] == u'\\' || s_[i_ + 1] == q)) {
          out.push_back(s_[i_ + 1]);
          i_ += 2;
          continue;
        }
        refuse(u"a backslash escape in a string", i_);
      }
      out.push_back(c);
      ++i_;
    }
    throw SqlGateError(gate_errnum::kSyntax, u"the quote " + Text(1, q) + u" opened at position " +
                                                 fromUtf8(std::to_string(start + 1)) + u" is not closed");
  }

  Text bracketed() {
    const std::size_t start = i_++;
    const std::size_t close = s_.find(u']', i_);
    if (close == TextView::npos)
      throw SqlGateError(gate_errnum::kSyntax,
                         u"the bracket opened at position " + fromUtf8(std::to_string(start + 1)) + u" is not closed");
    Text out(s_.substr(i_, close - i_));
    if (out.empty()) refuse(u"an empty bracketed name", start);
    if (out.find(u'[') != Text::npos) refuse(u"a bracket inside a bracketed name", start);
    i_ = close + 1;
    return out;
  }

  Text dateLiteral() {
    const std::size_t start = i_++;
    Text out;
    while (i_ < s_.size() && s_[i_] != u'#') {
      const char16_t c = s_[i_];
      if (!(isAsciiLetter(c) || isDigit(c) || c == u' ' || c == u'/' || c == u'-' || c == u':' || c == u'.' ||
            c == u','))
        refuse(u"the character " + describe(c) + u" in a date", i_);
      out.push_back(c);
      ++i_;
    }
    if (i_ >= s_.size())
      throw SqlGateError(gate_errnum::kSyntax,
                         u"the date opened at position " + fromUtf8(std::to_string(start + 1)) + u" is not closed");
    ++i_;
    if (trimSpaces(out).empty()) refuse(u"an empty date", start);
    return out;
  }

  Text number() {
    const std::size_t start = i_;
    while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
    if (i_ < s_.size() && s_[i_] == u'.') {
      ++i_;
      while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
    }
    if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
      std::size_t k = i_ + 1;
      if (k < s_.size() && (s_[k] == u'+' || s_[k] == u'-')) ++k;
      if (k < s_.size() && isDigit(s_[k])) {
        i_ = k;
        while (i_ < s_.size() && isDigit(s_[i_])) ++i_;
      }
    }
    // "0x1F", "1e", "12abc": forms servers read differently, or not at all.
    if (i_ < s_.size() && (isAsciiLetter(s_[i_]) || s_[i_] == u'_' || s_[i_] == u'.' || s_[i_] >= 0x80))
      refuse(u"the number " + Text(s_.substr(start, i_ + 1 - start)), start);
    return Text(s_.substr(start, i_ - start));
  }

  Text word() {
    const std::size_t start = i_;
    while (i_ < s_.size()) {
      const char16_t c = s_[i_];
      if (isAsciiLetter(c) || isDigit(c) || c == u'_' || (c >= 0x80 && IsSqlNameCharacter(c))) {
        ++i_;
      } else if (c >= 0xD800 && c <= 0xDBFF) {
        refuse(u"the character " + describe(c) + u" in a name", i_);
      } else {
        break;
      }
    }
    // Access's string functions: Left$, Mid$.
    if (d_ == SqlDialect::Access && i_ < s_.size() && s_[i_] == u'$' && i_ + 1 < s_.size() && s_[i_ + 1] == u'(') ++i_;
    return Text(s_.substr(start, i_ - start));
  }

  Text symbol() {
    const std::size_t at = i_;
    const char16_t c = s_[i_];
    const char16_t n = i_ + 1 < s_.size() ? s_[i_ + 1] : 0;
    auto two = [&](const char16_t* t) {
      i_ += 2;
      return Text(t);
    };
    switch (c) {
      case u';': refuse(u"a ';' (a second statement)", at);
      case u'-':
        if (n == u'-') refuse(u"a comment (--)", at);
        ++i_;
        return u"-";
      case u'/':
        if (n == u'*') refuse(u"a comment (/*)", at);
        ++i_;
        return u"/";
      case u'*':
        if (n == u'/') refuse(u"a comment end (*/)", at);
        ++i_;
        return u"*";
      case u'<':
        if (n == u'>') return two(u"<>");
        if (n == u'=') return two(u"<=");
        if (n == u'<' && d_ != SqlDialect::Access) return two(u"<<");
        ++i_;
        return u"<";
      case u'>':
        if (n == u'=') return two(u">=");
        if (n == u'>' && d_ != SqlDialect::Access) return two(u">>");
        ++i_;
        return u">";
      case u'=':
        if (n == u'=' && d_ == SqlDialect::Sqlite) return two(u"==");
        ++i_;
        return u"=";
      case u'!':
        if (n == u'=' && d_ != SqlDialect::Access) return two(u"!=");
        if (d_ == SqlDialect::Access) {
          ++i_;
          return u"!";
        }
        break;
      case u'|':
        if (n == u'|' && d_ != SqlDialect::Access) return two(u"||");
        if (d_ != SqlDialect::Access) {
          ++i_;
          return u"|";
        }
        break;
      case u'\\':
        if (d_ == SqlDialect::Access) {
          ++i_;
          return u"\\";
        }
        break;
      case u'^':
        if (d_ != SqlDialect::Sqlite) {
          ++i_;
          return u"^";
        }
        break;
      case u'(': case u')': case u',': case u'.': case u'+': case u'%': case u'&':
        ++i_;
        return Text(1, c);
      case u'~':
        if (d_ != SqlDialect::Access) {
          ++i_;
          return u"~";
        }
        break;
      case u'?':
        if (parameterMarks_ && d_ != SqlDialect::Access) {
          ++i_;
          return u"?";
        }
        [[fallthrough]];
      case u':': case u'@': case u'$':
        refuse(u"the parameter or variable mark " + describe(c), at);
      default: break;
    }
    refuse(u"the character " + describe(c), at);
  }

  TextView s_;
  SqlDialect d_;
  bool parameterMarks_;
  std::size_t i_ = 0;
  std::vector<SqlToken> tokens_;
};

}  // namespace

bool IsSqlNameCharacter(char16_t c) {
  if (isAsciiLetter(c) || isDigit(c) || c == u'_') return true;
  if (c < 0x80) return false;
  for (const Range& r : kNameRanges)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::vector<SqlToken> LexSql(TextView text, SqlDialect dialect, bool parameterMarks) {
  return Lexer(text, dialect, parameterMarks).run();
}

}  // namespace velmora::sqlgate
