// Access display formats as Excel number formats, for two locales given
// outright (so the table does not depend on the machine's locales).
#include <gtest/gtest.h>

#include "render/ExcelNumberFormat.h"

namespace velmora::render {
namespace {

// Translates each Access display format under two hand-made locales and compares the result with
// the Excel format expected for each. The two differ in currency symbol, its position, date order
// and clock, so a row shows which parts of a format follow the locale and which stay as written. A
// row without an Excel equivalent must give no value in either locale. The last test covers a
// locale with nothing filled in.
engine::LocaleInfo american() {
  engine::LocaleInfo l;
  l.currencySymbol = u"$";
  l.shortDate = "%m/%d/%Y";
  // strftime's %r is the twelve-hour clock, which is why the American column ends its long times
  // in AM/PM; the German %T is the 24-hour clock and has no marker.
  l.longTime = "%r";
  return l;
}

engine::LocaleInfo german() {
  engine::LocaleInfo l;
  l.currencySymbol = u"\u20AC";
  // Together these two give the number, a space and then the symbol. The American locale leaves
  // both at their defaults, which put the symbol directly in front.
  l.symbolBefore = false;
  l.symbolSpace = true;
  l.shortDate = "%d.%m.%Y";
  l.longTime = "%T";
  return l;
}

struct Case {
  const char* access;
  // Without a value the format's own default applies: "Currency" shows two decimals, and with 0 it
  // becomes #,##0 plus the symbol.
  std::optional<int> decimals;
  const char* american;  // nullptr: no Excel equivalent
  // Null exactly where the American one is; the loop looks only at the American field to decide
  // whether a result is expected.
  const char* german;
};

// "Euro" fixes the symbol but takes its position from the locale, so it leads in the American
// column and follows in the German one. Separators typed into a custom date format stay as they
// are, while "ddddd" and "c" expand to the locale's dates.
TEST(ExcelNumberFormat, NamedAndCustomFormatsInTwoLocales) {
  const Case cases[] = {
      {"General Number", std::nullopt, "", ""},
      {"", std::nullopt, "", ""},
      {"Currency", std::nullopt, "\"$\"#,##0.00", "#,##0.00 \"\xE2\x82\xAC\""},
      {"currency", 0, "\"$\"#,##0", "#,##0 \"\xE2\x82\xAC\""},
      {"Euro", 2, "\"\xE2\x82\xAC\"#,##0.00", "#,##0.00 \"\xE2\x82\xAC\""},
      {"Fixed", std::nullopt, "0.00", "0.00"},
      {"Fixed", 0, "0", "0"},
      {"Standard", 3, "#,##0.000", "#,##0.000"},
      {"Percent", std::nullopt, "0.00%", "0.00%"},
      {"Percent", 0, "0%", "0%"},
      {"Scientific", 1, "0.0E+00", "0.0E+00"},
      {"General Date", std::nullopt, "mm/dd/yyyy hh:mm:ss AM/PM", "dd.mm.yyyy hh:mm:ss"},
      {"Short Date", std::nullopt, "mm/dd/yyyy", "dd.mm.yyyy"},
      {"Medium Date", std::nullopt, "dd-mmm-yy", "dd-mmm-yy"},
      {"Long Date", std::nullopt, "dddd, mmmm d, yyyy", "dddd, mmmm d, yyyy"},
      {"Long Time", std::nullopt, "hh:mm:ss AM/PM", "hh:mm:ss"},
      {"Medium Time", std::nullopt, "hh:mm AM/PM", "hh:mm AM/PM"},
      {"Short Time", std::nullopt, "hh:mm", "hh:mm"},
      {"Yes/No", std::nullopt, "\"Yes\";\"Yes\";\"No\"", "\"Yes\";\"Yes\";\"No\""},
      {"True/False", std::nullopt, "\"True\";\"True\";\"False\"", "\"True\";\"True\";\"False\""},
      {"On/Off", std::nullopt, "\"On\";\"On\";\"Off\"", "\"On\";\"On\";\"Off\""},
      // Custom number formats: sections, colours, quoted and escaped text,
      // Access's Null section dropped, "!" (fill from the left) dropped.
      {"#,##0.00;(#,##0.00);\"Zero\";\"None\"", std::nullopt, "#,##0.00;(#,##0.00);\"Zero\"",
       "#,##0.00;(#,##0.00);\"Zero\""},
      {"0.0[Red];-0.0[Blue]", std::nullopt, "0.0[Red];-0.0[Blue]", "0.0[Red];-0.0[Blue]"},
      {"$#,##0", std::nullopt, "$#,##0", "$#,##0"},
      {"0\\k", std::nullopt, "0\\k", "0\\k"},
      {"!00000", std::nullopt, "00000", "00000"},
      {"0 \"units\"", std::nullopt, "0 \"units\"", "0 \"units\""},
      {"0 kg", std::nullopt, "0 \\k\\g", "0 \\k\\g"},
      {"0.00E-00", std::nullopt, "0.00E-00", "0.00E-00"},
      {"0/0", std::nullopt, "0\\/0", "0\\/0"},
      // Custom date formats: n is the minute, AMPM the locale's marker,
      // ddddd and c the locale's short and general date, ttttt its time.
      {"dd/mm/yyyy", std::nullopt, "dd/mm/yyyy", "dd/mm/yyyy"},
      {"hh:nn", std::nullopt, "hh:mm", "hh:mm"},
      {"h:nn AMPM", std::nullopt, "h:mm AM/PM", "h:mm AM/PM"},
      {"ddddd", std::nullopt, "mm/dd/yyyy", "dd.mm.yyyy"},
      {"c", std::nullopt, "mm/dd/yyyy hh:mm:ss AM/PM", "dd.mm.yyyy hh:mm:ss"},
      {"ttttt", std::nullopt, "hh:mm:ss AM/PM", "hh:mm:ss"},
      {"mmmm yyyy", std::nullopt, "mmmm yyyy", "mmmm yyyy"},
      {"\"Q\"q yyyy", std::nullopt, nullptr, nullptr},
      {"ww", std::nullopt, nullptr, nullptr},
      {"y", std::nullopt, nullptr, nullptr},
      {"@", std::nullopt, nullptr, nullptr},
      {">&&&", std::nullopt, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access);
    const auto us = ExcelNumberFormat(c.access, c.decimals, american());
    const auto de = ExcelNumberFormat(c.access, c.decimals, german());
    if (!c.american) {
      // The message is evaluated only when the check fails, that is when there is a value, so the
      // dereference never meets an empty optional.
      EXPECT_FALSE(us.has_value()) << *us;
      EXPECT_FALSE(de.has_value()) << *de;
      continue;
    }
    // Fatal, since the comparisons below dereference both results; a failure here also ends the
    // remaining rows.
    ASSERT_TRUE(us.has_value());
    ASSERT_TRUE(de.has_value());
    EXPECT_EQ(*us, c.american);
    EXPECT_EQ(*de, c.german);
  }
}

// A default LocaleInfo has no symbol and no date pattern, so the currency format keeps just its
// grouping and two decimals, and the date falls back to year-month-day.
TEST(ExcelNumberFormat, ALocaleWithoutCurrencySymbolGetsAGroupedNumber) {
  EXPECT_EQ(ExcelCurrencyFormat(engine::LocaleInfo{}), "#,##0.00");
  EXPECT_EQ(ExcelDateFormat(engine::LocaleInfo{}, false), "yyyy-mm-dd");
}

}  // namespace
}  // namespace velmora::render
