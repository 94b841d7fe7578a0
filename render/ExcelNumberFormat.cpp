/*
 * Translates display formats into Excel format codes. A format is first compared, ignoring case,
 * with the named formats, which map straight to a code or to one built from the locale; anything
 * else is split at its semicolons and translated section by section. One section without an
 * equivalent makes the whole result nullopt. The locale's date, time and currency builders are
 * public and also serve the named formats, while the date and time builders fill in the custom
 * placeholders that stand for a whole locale pattern.
 */
#include "render/ExcelNumberFormat.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velmora::render {

namespace {

std::string lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which
  // the bytes of UTF-8 text can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Text shown as it is: quoted unless every character means itself in
// every Excel format.
std::string literal(const std::string& text) {
  if (text.empty()) return text;
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '-'; });
  if (plain) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') continue;  // a quote cannot stand inside Excel's quotes
    quoted += c;
  }
  return quoted + "\"";
}

// No decimals means no point either: 2 gives ".00", while 0 or less gives "".
std::string decimalsOf(int decimals) { return decimals > 0 ? "." + std::string(std::size_t(decimals), '0') : ""; }

// An strftime-like pattern of the locale (engine/LocaleInfo.h) as an Excel date code.
std::string excelDatePattern(const std::string& pattern) {
  // Plain characters gather in pending so that a whole word is quoted at once, and every separator
  // or directive flushes it first to keep the order. For example "%d de %B" becomes dd "de" mmmm.
  std::string out, pending;
  auto flush = [&] {
    out += literal(pending);
    pending.clear();
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A percent sign at the very end starts no directive and is kept as literal text.
    if (c != '%' || i + 1 == pattern.size()) {
      const bool separator = c == '/' || c == '-' || c == '.' || c == ':' || c == ' ' || c == ',';
      if (separator) {
        flush();
        out += c == '/' ? "/" : std::string(1, c);
      } else {
        pending += c;
      }
      continue;
    }
    char f = pattern[++i];
    bool noPad = false;
    // A hyphen after the percent sign asks for no zero padding: "%-d.%m.%Y" becomes d.mm.yyyy.
    if (f == '-' && i + 1 < pattern.size()) {
      noPad = true;
      f = pattern[++i];
    }
    flush();
    switch (f) {
      case 'Y': out += "yyyy"; break;
      case 'y': out += "yy"; break;
      case 'm': out += noPad ? "m" : "mm"; break;
      case 'd': out += noPad ? "d" : "dd"; break;
      case 'e': out += "d"; break;
      case 'b':
      case 'h': out += "mmm"; break;
      case 'B': out += "mmmm"; break;
      case 'a': out += "ddd"; break;
      case 'A': out += "dddd"; break;
      case 'H':
      // Both hour directives give the same code, since Excel uses the 12-hour clock only when the
      // format also holds AM/PM.
      case 'I': out += noPad ? "h" : "hh"; break;
      // Month and minute share the code mm; Excel takes it as minutes next to hours or seconds.
      case 'M': out += "mm"; break;
      case 'S': out += "ss"; break;
      case 'p': out += "AM/PM"; break;
      case 'r': out += "hh:mm:ss AM/PM"; break;
      case 'T': out += "hh:mm:ss"; break;
      case 'R': out += "hh:mm"; break;
      case 'D': out += "mm/dd/yy"; break;
      // An unknown directive leaves its letter as literal text, so "%%" shows a percent sign.
      default: pending += f; break;
    }
  }
  flush();
  return out;
}

std::vector<std::string> sectionsOf(const std::string& format) {
  // Starting with one section keeps back() valid and makes an empty format yield one empty
  // section.
  std::vector<std::string> sections(1);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Quoted text is copied whole, quotes included, so a semicolon inside it does not split:
    // 0;"a;b" has two sections. A missing end quote takes in the rest of the format.
    if (c == '"') {
      const std::size_t end = format.find('"', i + 1);
      const std::size_t stop = end == std::string::npos ? format.size() : end + 1;
      sections.back() += format.substr(i, stop - i);
      i = stop - 1;
    } else if (c == '\\' && i + 1 < format.size()) {
      sections.back() += format.substr(i, 2);
      ++i;
    } else if (c == ';') {
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  return sections;
}

bool isDateLetter(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'd':
    case 'm':
    case 'y':
    case 'h':
    case 'n':
    case 's':
    case 'w':
    case 'q':
    case 'c':
    case 't': return true;
    default: return false;
  }
}

// Whether a custom section formats dates: it names a date or time field
// outside quotes and escapes (and no digit placeholder does so).
bool isDateSection(const std::string& section) {
  // The first digit placeholder or date letter outside quotes, escapes and brackets decides.
  // Brackets are skipped because a colour such as [Red] holds a date letter.
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      const std::size_t end = section.find('"', i + 1);
      if (end == std::string::npos) return false;
      i = end;
    } else if (c == '\\' || c == '*') {
      ++i;
    } else if (c == '[') {
      const std::size_t end = section.find(']', i);
      if (end == std::string::npos) return false;
      i = end;
    } else if (c == '0' || c == '#') {
      return false;
    } else if (isDateLetter(c)) {
      return true;
    }
  }
  return false;
}

// One custom section; nullopt when any of it has no Excel equivalent.
std::optional<std::string> customSection(const std::string& section, const engine::LocaleInfo& locale) {
  // Decided once for the whole section, because the same letter is a placeholder in a date section
  // and literal text in a numeric one.
  const bool date = isDateSection(section);
  std::string out;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    const char l = char(std::tolower(static_cast<unsigned char>(c)));
    // Counts how often the letter repeats, ignoring case; the date branches choose a code by this
    // length and then skip the run.
    std::size_t run = 1;
    while (i + run < section.size() && std::tolower(static_cast<unsigned char>(section[i + run])) == l) ++run;
    if (c == '"') {
      const std::size_t end = section.find('"', i + 1);
      const std::size_t stop = end == std::string::npos ? section.size() : end + 1;
      out += section.substr(i, stop - i);
      // A quote left open is closed here, so that it cannot swallow the semicolon and the sections
      // joined on after it.
      if (end == std::string::npos) out += '"';
      i = stop - 1;
    } else if ((c == '\\' || c == '*') && i + 1 < section.size()) {
      out += section.substr(i, 2);
      ++i;
    } else if (c == '[') {
      const std::size_t end = section.find(']', i);
      if (end == std::string::npos) return std::nullopt;
      out += section.substr(i, end - i + 1);  // a colour: the same names in both
      i = end;
    } else if (c == '!') {
      // Access's "fill from the left" has no Excel counterpart; alignment is the cell's.
    } else if (c == '@' || c == '&' || c == '<' || c == '>') {
      return std::nullopt;  // a text format
    } else if (!date) {
      if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%' || c == ' ' || c == '-' || c == '+' || c == '(' ||
          c == ')' || c == '$') {
        out += c;
      } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
        out += 'E';
        out += section[++i];
      } else {
        // Any other character is escaped to show as itself, so 0 kg becomes 0 \k\g.
        out += '\\';
        out += c;
      }
    } else if (l == 'a' && lower(section.substr(i, 5)) == "am/pm") {
      out += section.substr(i, 5);
      i += 4;
    } else if (l == 'a' && lower(section.substr(i, 3)) == "a/p") {
      out += section.substr(i, 3);
      i += 2;
    } else if (l == 'a' && lower(section.substr(i, 4)) == "ampm") {
      out += "AM/PM";
      i += 3;
    } else if (l == 'd') {
      // Up to four letters mean the same in Excel; five stand for the locale's short date, and six
      // or more for the long date.
      if (run <= 4)
        out += std::string(run, 'd');
      else if (run == 5)
        out += ExcelDateFormat(locale, false);
      else
        out += "dddd, mmmm d, yyyy";
      i += run - 1;
    } else if (l == 'm' || l == 'h' || l == 's') {
      // Longer runs are cut to the longest code used here, five letters for months and two for
      // hours and seconds.
      out += std::string(std::min<std::size_t>(run, l == 'm' ? 5 : 2), l);
      i += run - 1;
    } else if (l == 'n') {
      // Excel has no letter of its own for minutes, so n turns into m.
      out += run >= 2 ? "mm" : "m";
      i += run - 1;
    } else if (l == 'y') {
      if (run == 1 || run == 3) return std::nullopt;  // the day of the year
      out += run == 2 ? "yy" : "yyyy";
      i += run - 1;
    } else if (l == 'c') {
      out += ExcelDateFormat(locale, true);
    } else if (l == 't' && run >= 5) {
      // Five or more letters stand for the locale's long time; a shorter run falls through and is
      // escaped as literal text.
      out += ExcelTimeFormat(locale);
      i += run - 1;
    } else if (l == 'w' || l == 'q') {
      return std::nullopt;  // week and quarter numbers
    } else if (c == '/' || c == ':' || c == '-' || c == '.' || c == ',' || c == ' ' || c == '(' || c == ')') {
      out += c;
    } else {
      out += '\\';
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string ExcelDateFormat(const engine::LocaleInfo& locale, bool withTime) {
  // Without a short date in the locale, the ISO order is used.
  const std::string date = excelDatePattern(locale.shortDate.empty() ? "%Y-%m-%d" : locale.shortDate);
  return withTime ? date + " " + ExcelTimeFormat(locale) : date;
}

std::string ExcelTimeFormat(const engine::LocaleInfo& locale) {
  return excelDatePattern(locale.longTime.empty() ? "%H:%M:%S" : locale.longTime);
}

std::string ExcelCurrencyFormat(const engine::LocaleInfo& locale, int decimals) {
  const std::string number = "#,##0" + decimalsOf(decimals);
  if (locale.currencySymbol.empty()) return number;
  // The symbol is quoted so that its letters are not read as format codes. With "$" in front, no
  // space and two decimals the result is "$"#,##0.00.
  const std::string symbol = "\"" + toUtf8(locale.currencySymbol) + "\"";
  const std::string space = locale.symbolSpace ? " " : "";
  return locale.symbolBefore ? symbol + space + number : number + space + symbol;
}

std::optional<std::string> ExcelNumberFormat(const std::string& accessFormat, std::optional<int> decimalPlaces,
                                             const engine::LocaleInfo& locale) {
  const std::string name = lower(accessFormat);
  // Auto counts as two decimals, and a setting beyond the range is pulled to its nearest end, so
  // 20 becomes 15. Only named formats use this; a custom format spells out its own decimals.
  const int decimals = std::clamp(decimalPlaces.value_or(2), 0, 15);
  if (name.empty() || name == "general number") return std::string();
  if (name == "currency") return ExcelCurrencyFormat(locale, decimals);
  if (name == "euro") {
    // Only the symbol is replaced in the copy, so its side and spacing remain those of the locale.
    engine::LocaleInfo euro = locale;
    euro.currencySymbol.assign(1, u'\u20AC');
    return ExcelCurrencyFormat(euro, decimals);
  }
  if (name == "fixed") return "0" + decimalsOf(decimals);
  if (name == "standard") return "#,##0" + decimalsOf(decimals);
  if (name == "percent") return "0" + decimalsOf(decimals) + "%";
  if (name == "scientific") return "0" + decimalsOf(decimals) + "E+00";
  if (name == "general date") return ExcelDateFormat(locale, true);
  if (name == "long date") return std::string("dddd, mmmm d, yyyy");
  if (name == "medium date") return std::string("dd-mmm-yy");
  if (name == "short date") return ExcelDateFormat(locale, false);
  if (name == "long time") return ExcelTimeFormat(locale);
  if (name == "medium time") return std::string("hh:mm AM/PM");
  if (name == "short time") return std::string("hh:mm");
  // Access shows any non-zero number as the first word, zero as the second.
  if (name == "yes/no") return std::string("\"Yes\";\"Yes\";\"No\"");
  if (name == "true/false") return std::string("\"True\";\"True\";\"False\"");
  if (name == "on/off") return std::string("\"On\";\"On\";\"Off\"");

  // The split works on the format as given, not on the lower-case name, so literal text keeps its
  // capitals.
  std::vector<std::string> sections = sectionsOf(accessFormat);
  // The fourth section is Access's for Null; an empty cell shows nothing in Excel.
  if (sections.size() > 3) sections.resize(3);
  std::string out;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    auto section = customSection(sections[i], locale);
    if (!section) return std::nullopt;
    // The semicolon is written for empty sections too, so the later ones keep their place:
    // 0;;"none" comes out unchanged.
    if (i) out += ';';
    out += *section;
  }
  return out;
}

}  // namespace velmora::render
