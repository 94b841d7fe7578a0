// Display formats: value x format x locale -> the text shown. The cases are
// the examples Access's documentation gives for each named format and each
// custom sign, and the formats of the real exports in ../shared/saveastext,
// printed in the four locales the project installs (scripts/install-deps.sh).
#include <gtest/gtest.h>

#include <map>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/format/DisplayFormat.h"

namespace velmora::engine::format {
namespace {

Value date(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return Value::DateSerial(ToSerial({y, m, d, h, n, s})); }

const LocaleInfo& localeNamed(const std::string& name) {
  static std::map<std::string, LocaleInfo> made;
  auto it = made.find(name);
  if (it == made.end()) it = made.emplace(name, LocaleInfo::FromName(name)).first;
  return it->second;
}

bool haveLocales() {
  for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "fa_IR.UTF-8"})
    if (!LocaleInfo::Exists(name)) return false;
  return true;
}

struct Case {
  const char* locale;  // "en", "de", "fr", "fa"
  Value value;
  const char16_t* format;
  int decimals;  // kAutoDecimals or 0..15
  const char* shown;
};

constexpr int kAuto = kAutoDecimals;
// 2015-06-02 17:34:23, a Tuesday: the moment of the documentation's examples.
const Value kWhen = date(2015, 6, 2, 17, 34, 23);
const Value kMorning = date(2015, 6, 2, 5, 4, 3);

std::string shown(const Case& c) {
  static const std::map<std::string, std::string> names = {
      {"en", "en_US.UTF-8"}, {"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"fa", "fa_IR.UTF-8"}};
  const DisplayFormat format(c.format, c.decimals);
  const Value v = format.Apply(c.value, localeNamed(names.at(c.locale))).text;
  if (v.isNull()) return "<Null>";
  if (v.isError()) return "<Error>";
  return toUtf8(v.text);
}

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(shown(c), c.shown) << c.locale << " [" << toUtf8(c.format) << "] decimals " << c.decimals;
}

TEST(DisplayFormat, NamedNumberFormats) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"en", Value::Num(3456.789), u"General Number", kAuto, "3456.789"},
      {"en", Value::Num(-3456.789), u"General Number", kAuto, "-3456.789"},
      {"de", Value::Num(3456.789), u"General Number", kAuto, "3456,789"},
      {"en", Value::Num(3456.789), u"Currency", kAuto, "$3,456.79"},
      // The locale puts the minus before the symbol (Windows' en-US of
      // Access's examples put negative amounts in parentheses instead).
      {"en", Value::Num(-3456.789), u"Currency", kAuto, "-$3,456.79"},
      {"de", Value::Num(3456.789), u"Currency", kAuto, "3.456,79 €"},
      {"de", Value::Num(-3456.789), u"Currency", kAuto, "-3.456,79 €"},
      {"fr", Value::Num(3456.789), u"Currency", kAuto, "3\u202f456,79 €"},
      // Rials have no decimals, and their own separators.
      {"fa", Value::Num(3456.789), u"Currency", kAuto, "3\u066c457 ریال"},
      {"en", Value::Num(3456.789), u"Currency", 0, "$3,457"},
      {"en", Value::Num(3456.789), u"Euro", kAuto, "€3,456.79"},
      {"de", Value::Num(3456.789), u"Euro", kAuto, "3.456,79 €"},
      {"en", Value::Num(3456.789), u"Fixed", kAuto, "3456.79"},
      {"en", Value::Num(-3456.789), u"Fixed", kAuto, "-3456.79"},
      {"en", Value::Num(3), u"Fixed", kAuto, "3.00"},
      {"en", Value::Num(3456.789), u"Fixed", 0, "3457"},
      {"en", Value::Num(3456.789), u"Fixed", 4, "3456.7890"},
      {"de", Value::Num(3456.789), u"Fixed", kAuto, "3456,79"},
      {"en", Value::Num(3456.789), u"Standard", kAuto, "3,456.79"},
      {"de", Value::Num(3456.789), u"Standard", kAuto, "3.456,79"},
      {"fr", Value::Num(3456.789), u"Standard", kAuto, "3\u202f456,79"},
      {"fa", Value::Num(3456.789), u"Standard", kAuto, "3,456.79"},
      // The invoice total that printed 56119.2400000001.
      {"en", Value::Num(56119.2400000001), u"Standard", kAuto, "56,119.24"},
      {"en", Value::Num(56119.2400000001), u"Standard", 1, "56,119.2"},
      {"en", Value::Num(-0.004), u"Standard", kAuto, "0.00"},
      {"en", Value::Num(3), u"Percent", kAuto, "300.00%"},
      {"en", Value::Num(0.45), u"Percent", kAuto, "45.00%"},
      {"en", Value::Num(0.45), u"Percent", 0, "45%"},
      {"de", Value::Num(0.456), u"Percent", 1, "45,6%"},
      {"en", Value::Num(3456.789), u"Scientific", kAuto, "3.46E+03"},
      {"en", Value::Num(-3456.789), u"Scientific", kAuto, "-3.46E+03"},
      {"en", Value::Num(0.00012), u"Scientific", 1, "1.2E-04"},
      {"de", Value::Num(3456.789), u"Scientific", kAuto, "3,46E+03"},
      {"en", Value::Bool(true), u"Yes/No", kAuto, "Yes"},
      {"en", Value::Num(0), u"Yes/No", kAuto, "No"},
      {"en", Value::Num(-1), u"True/False", kAuto, "True"},
      {"en", Value::Bool(false), u"True/False", kAuto, "False"},
      {"en", Value::Num(5), u"On/Off", kAuto, "On"},
      {"en", Value::Num(0), u"On/Off", kAuto, "Off"},
      // Names are read in any case; a text that is no number shows as it is.
      {"en", Value::Num(1234.5), u"standard", kAuto, "1,234.50"},
      {"en", Value::Str(u"n/a"), u"Standard", kAuto, "n/a"},
      {"en", Value::Str(u"1234.5"), u"Standard", kAuto, "1,234.50"},
      {"en", Value::Cur(12345678), u"Currency", kAuto, "$1,234.57"},
      {"en", Value::Null(), u"Standard", kAuto, "<Null>"},
  });
}

TEST(DisplayFormat, NamedDateFormats) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"en", kWhen, u"General Date", kAuto, "06/02/2015 05:34:23 PM"},
      {"en", date(2015, 6, 2), u"General Date", kAuto, "06/02/2015"},
      {"de", kWhen, u"General Date", kAuto, "02.06.2015 17:34:23"},
      {"en", kWhen, u"Long Date", kAuto, "Tuesday, June 2, 2015"},
      {"de", kWhen, u"Long Date", kAuto, "Dienstag, 2. Juni 2015"},
      {"fr", kWhen, u"Long Date", kAuto, "mardi 2 juin 2015"},
      {"fa", kWhen, u"Long Date", kAuto, "سه‌شنبه 2 ژوئن 2015"},
      {"en", kWhen, u"Medium Date", kAuto, "02-Jun-15"},
      {"de", date(2026, 12, 17, 21, 45, 43), u"Medium Date", kAuto, "17-Dez-26"},
      {"fr", kWhen, u"Medium Date", kAuto, "02-juin-15"},
      {"en", kWhen, u"Short Date", kAuto, "06/02/2015"},
      {"de", kWhen, u"Short Date", kAuto, "02.06.2015"},
      {"fr", kWhen, u"Short Date", kAuto, "02/06/2015"},
      {"fa", kWhen, u"Short Date", kAuto, "2015/06/02"},
      {"en", kWhen, u"Long Time", kAuto, "05:34:23 PM"},
      {"de", kWhen, u"Long Time", kAuto, "17:34:23"},
      {"en", kWhen, u"Medium Time", kAuto, "05:34 PM"},
      {"en", kWhen, u"Short Time", kAuto, "17:34"},
      {"de", kWhen, u"Short Time", kAuto, "17:34"},
      {"fa", kMorning, u"Short Time", kAuto, "05:04"},
      // A number is a date serial; a text that reads as a date is that date.
      {"en", Value::Num(42157.5), u"Short Date", kAuto, "06/02/2015"},
      {"en", Value::Str(u"2015-06-02"), u"Long Date", kAuto, "Tuesday, June 2, 2015"},
      {"en", Value::Str(u"soon"), u"Long Date", kAuto, "soon"},
      {"en", Value::Num(1e9), u"Short Date", kAuto, "<Error>"},
  });
}

TEST(DisplayFormat, CustomNumberSigns) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"en", Value::Num(1234.5), u"0", kAuto, "1235"},
      {"en", Value::Num(0.5), u"0.00", kAuto, "0.50"},
      {"en", Value::Num(0.5), u"#.##", kAuto, ".5"},
      {"en", Value::Num(5), u"#.##", kAuto, "5."},
      {"en", Value::Num(0), u"#", kAuto, ""},
      {"en", Value::Num(1234.5), u"#,##0", kAuto, "1,235"},
      {"en", Value::Num(1234567.891), u"#,##0.00", kAuto, "1,234,567.89"},
      {"de", Value::Num(1234567.891), u"#,##0.00", kAuto, "1.234.567,89"},
      {"fr", Value::Num(1234567.891), u"#,##0.00", kAuto, "1\u202f234\u202f567,89"},
      {"fa", Value::Num(1234567.891), u"#,##0.00", kAuto, "1,234,567.89"},
      {"en", Value::Num(2.675), u"0.00", kAuto, "2.68"},
      {"en", Value::Num(0.125), u"0.00", kAuto, "0.13"},
      {"en", Value::Num(-0.125), u"0.00", kAuto, "-0.13"},
      {"en", Value::Num(-0.001), u"0.00", kAuto, "0.00"},
      {"en", Value::Num(1234567), u"#,##0,", kAuto, "1,235"},
      {"en", Value::Num(1234567), u"0.0,,", kAuto, "1.2"},
      {"en", Value::Num(0.45), u"0%", kAuto, "45%"},
      {"en", Value::Num(0.4567), u"0.0%", kAuto, "45.7%"},
      {"en", Value::Num(3456.789), u"0.00E+00", kAuto, "3.46E+03"},
      {"en", Value::Num(3456.789), u"0.00E-00", kAuto, "3.46E03"},
      {"en", Value::Num(0.00012), u"0.00E-00", kAuto, "1.20E-04"},
      {"en", Value::Num(0.00012), u"0.00e+0", kAuto, "1.20e-4"},
      {"en", Value::Num(999.99), u"0.0E+00", kAuto, "1.0E+03"},
      // The smallest double: its power of ten is beyond the doubles.
      {"en", Value::Num(4.9406564584124654e-324), u"0.00E+00", kAuto, "4.94E-324"},
      {"en", Value::Num(465043799), u"000-00-0000", kAuto, "465-04-3799"},
      {"en", Value::Num(5551234), u"(###) 000-0000", kAuto, "() 555-1234"},
      // Four sections: positive; negative; zero; Null.
      {"en", Value::Num(12), u"0;(0);\\Z\\e\\r\\o;\\N\\u\\l\\l", kAuto, "12"},
      {"en", Value::Num(-12), u"0;(0);\\Z\\e\\r\\o;\\N\\u\\l\\l", kAuto, "(12)"},
      {"en", Value::Num(0), u"0;(0);\\Z\\e\\r\\o;\\N\\u\\l\\l", kAuto, "Zero"},
      {"en", Value::Null(), u"0;(0);\\Z\\e\\r\\o;\\N\\u\\l\\l", kAuto, "Null"},
      {"en", Value::Num(1.25), u"+0.0;-0.0;0.0", kAuto, "+1.3"},
      {"en", Value::Num(-1.25), u"+0.0;-0.0;0.0", kAuto, "-1.3"},
      {"en", Value::Num(0), u"+0.0;-0.0;0.0", kAuto, "0.0"},
      {"en", Value::Num(-1234.5), u"$#,##0.00[Green];($#,##0.00)[Red];\"Zero\";\"Null\"", kAuto, "($1,234.50)"},
      {"en", Value::Null(), u"$#,##0.00[Green];($#,##0.00)[Red];\"Zero\";\"Null\"", kAuto, "Null"},
      // An empty section takes the first one's form.
      {"en", Value::Num(-5), u"0.0;;\"none\"", kAuto, "-5.0"},
      {"en", Value::Num(0), u"0.0;;\"none\"", kAuto, "none"},
      // A Null with no section of its own stays Null.
      {"en", Value::Null(), u"0.00", kAuto, "<Null>"},
      // Literal text: quoted, after a backslash, and the signs that need neither.
      {"en", Value::Num(7), u"\"Total: \"0 \\p\\c\\s", kAuto, "Total: 7 pcs"},
      {"en", Value::Num(7.5), u"$ (0.0) -+", kAuto, "$ (7.5) -+"},
      {"en", Value::Num(7.5), u"!0.0", kAuto, "7.5"},
      {"en", Value::Num(7.5), u"0.0*-", kAuto, "7.5"},
      {"en", Value::Num(1e307), u"0%", kAuto, "<Error>"},
      // DecimalPlaces does not change a custom format.
      {"en", Value::Num(1.23456), u"0.00", 4, "1.23"},
      // Booleans are -1 and 0: a yes/no field's custom form.
      {"en", Value::Bool(true), u";\"Paid\";\"Open\"", kAuto, "Paid"},
      {"en", Value::Bool(false), u";\"Paid\";\"Open\"", kAuto, "Open"},
  });
}

TEST(DisplayFormat, CustomDateSigns) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"en", kWhen, u"c", kAuto, "06/02/2015 05:34:23 PM"},
      {"en", kWhen, u"d dd ddd dddd", kAuto, "2 02 Tue Tuesday"},
      {"en", kWhen, u"ddddd", kAuto, "06/02/2015"},
      {"en", kWhen, u"dddddd", kAuto, "Tuesday, June 2, 2015"},
      {"en", kWhen, u"w ww", kAuto, "3 23"},
      {"en", kWhen, u"m mm mmm mmmm", kAuto, "6 06 Jun June"},
      {"de", kWhen, u"m mm mmm mmmm", kAuto, "6 06 Jun Juni"},
      {"fr", kWhen, u"mmmm", kAuto, "juin"},
      {"fa", kWhen, u"mmmm", kAuto, "ژوئن"},
      {"en", kWhen, u"q", kAuto, "2"},
      {"en", kWhen, u"y yy yyyy", kAuto, "153 15 2015"},
      {"en", kMorning, u"h hh n nn s ss", kAuto, "5 05 4 04 3 03"},
      {"en", kWhen, u"h:m:s", kAuto, "17:34:23"},
      {"en", kWhen, u"mm:ss", kAuto, "34:23"},
      {"en", kWhen, u"ttttt", kAuto, "05:34:23 PM"},
      {"en", kWhen, u"h:nn AM/PM", kAuto, "5:34 PM"},
      {"en", kMorning, u"h:nn am/pm", kAuto, "5:04 am"},
      {"en", kWhen, u"h:nn A/P", kAuto, "5:34 P"},
      {"en", kMorning, u"h:nn a/p", kAuto, "5:04 a"},
      {"en", kWhen, u"h:nn AMPM", kAuto, "5:34 PM"},
      // fa_IR names no morning and afternoon: AM and PM stand in.
      {"fa", kWhen, u"h:nn AMPM", kAuto, "5:34 PM"},
      // "/" is the locale's date separator; an escaped one is kept.
      {"en", kWhen, u"dd/mm/yyyy", kAuto, "02/06/2015"},
      {"de", kWhen, u"dd/mm/yyyy", kAuto, "02.06.2015"},
      {"de", kWhen, u"dd\\/mm\\/yyyy", kAuto, "02/06/2015"},
      {"de", kWhen, u"dd\\.mm\\.yyyy", kAuto, "02.06.2015"},
      {"en", kWhen, u"dddd\", \"mmmm d\", \"yyyy", kAuto, "Tuesday, June 2, 2015"},
      {"fr", kWhen, u"dddd\", \"mmmm d\", \"yyyy", kAuto, "mardi, juin 2, 2015"},
      {"en", kWhen, u"\"Printed \"mmm d", kAuto, "Printed Jun 2"},
      {"en", Value::Null(), u"dd/mm/yyyy", kAuto, "<Null>"},
  });
}

TEST(DisplayFormat, CustomTextSigns) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"en", Value::Str(u"465043799"), u"@@@-@@-@@@@", kAuto, "465-04-3799"},
      {"en", Value::Str(u"5555551234"), u"(@@@) @@@-@@@@", kAuto, "(555) 555-1234"},
      {"en", Value::Str(u"abc"), u"@@@@@", kAuto, "  abc"},
      {"en", Value::Str(u"abc"), u"!@@@@@", kAuto, "abc  "},
      {"en", Value::Str(u"abc"), u"&&&&&", kAuto, "abc"},
      {"en", Value::Str(u"abcdef"), u"@@@", kAuto, "abcdef"},
      {"en", Value::Str(u"davolio"), u">", kAuto, "DAVOLIO"},
      {"en", Value::Str(u"Davolio"), u"<", kAuto, "davolio"},
      // ß has no capital of its own, as in Windows' upper case.
      {"de", Value::Str(u"straße"), u">", kAuto, "STRAßE"},
      {"en", Value::Str(u"ABC"), u"@;\"Unknown\"", kAuto, "ABC"},
      {"en", Value::Null(), u"@;\"Unknown\"", kAuto, "Unknown"},
      {"en", Value::Str(u""), u"@;\"Unknown\"", kAuto, "Unknown"},
      {"en", Value::Str(u"x"), u"@", kAuto, "x"},
      {"en", Value::Num(42), u"@@@@", kAuto, "  42"},
  });
}

TEST(DisplayFormat, TheRealExportsFormats) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  check({
      {"de", Value::Num(147975.81), u"#,##0.00 €;-#,##0.00 €", kAuto, "147.975,81 €"},
      {"de", Value::Num(-12.5), u"#,##0.00 €;-#,##0.00 €", kAuto, "-12,50 €"},
      {"en", Value::Num(147975.81), u"#,##0.00 €;-#,##0.00 €", kAuto, "147,975.81 €"},
      {"fr", Value::Num(1234.5), u"#,##0.00\" F\";-#,##0.00\" F\"", kAuto, "1\u202f234,50 F"},
      {"fr", Value::Num(-1234.5), u"#,##0.00\" F\";-#,##0.00\" F\"", kAuto, "-1\u202f234,50 F"},
      {"fa", Value::Num(1234.5), u"#,##0.00\" F\";-#,##0.00\" F\"", kAuto, "1,234.50 F"},
      {"en", Value::Num(1234), u"000000", kAuto, "001234"},
      {"de", Value::Str(u"42"), u"000000", kAuto, "000042"},
      {"en", Value::Num(12.5), u"$#,##0.00;-$#,##0.00", kAuto, "$12.50"},
      {"en", Value::Num(-12.5), u"$#,##0.00;-$#,##0.00", kAuto, "-$12.50"},
      {"fr", Value::Num(-12.5), u"#,##0.00 ;-#,##0.00 ", kAuto, "-12,50 "},
      {"en", Value::Num(3), u"#\" ist.\"", kAuto, "3 ist."},
      {"fr", Value::Num(56119.2400000001), u"Standard", kAuto, "56\u202f119,24"},
      {"fr", date(2026, 12, 17, 21, 45, 43), u"Medium Date", kAuto, "17-déc.-26"},
      {"fa", date(2026, 12, 17, 21, 45, 43), u"Short Time", kAuto, "21:45"},
      {"en", Value::Str(u"text"), u"@", kAuto, "text"},
  });
}

TEST(DisplayFormat, FormatFunctionUsesTheSameRules) {
  if (!haveLocales()) GTEST_SKIP() << "en_US, de_DE, fr_FR and fa_IR are not generated (scripts/install-deps.sh)";
  const LocaleInfo& de = localeNamed("de_DE.UTF-8");
  EXPECT_EQ(toUtf8(FormatValue(Value::Num(147975.81), u"#,##0.00 €;-#,##0.00 €", de).text), "147.975,81 €");
  EXPECT_TRUE(FormatValue(Value::Null(), u"Standard", de).isNull());
  EXPECT_EQ(toUtf8(FormatValue(Value::Null(), u"0;0;0;\"-\"", de).text), "-");
  EXPECT_TRUE(FormatValue(Value::Err(u"bad"), u"Standard", de).isError());
}

TEST(DisplayFormat, ASectionsColourComesWithItsText) {
  const DisplayFormat format(u"0[Blue];(0)[Red];0[Color 3]", kAutoDecimals);
  const LocaleInfo c = LocaleInfo::FromName("C.UTF-8");
  EXPECT_EQ(format.Apply(Value::Num(1), c).colour, 0xFF0000);
  EXPECT_EQ(format.Apply(Value::Num(-1), c).colour, 0x0000FF);
  EXPECT_EQ(format.Apply(Value::Num(0), c).colour, 0x0000FF);
  EXPECT_EQ(DisplayFormat(u"0", kAutoDecimals).Apply(Value::Num(1), c).colour, std::nullopt);
}

}  // namespace
}  // namespace velmora::engine::format
