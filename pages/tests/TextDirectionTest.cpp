// Which way a text reads and how its digits are shaped (ReadingOrder,
// NumeralShapes), and where the page puts it: general alignment keeps to
// the side a paragraph starts from.
#include <gtest/gtest.h>

#include "pages/TextDirection.h"
#include "pages/tests/LayoutTestSupport.h"

namespace velmora::pages::test {
namespace {

struct DirectionCase {
  const char* name;
  const char16_t* text;
  // 0 lets the text decide, 1 forces left to right and 2 forces right to left.
  int readingOrder;
  bool rightToLeft;
};
// GoogleTest finds this by the argument's type, so it must stay in the namespace of DirectionCase;
// otherwise a failure would show the struct's raw bytes.
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTest, ReadsAsAccessReadsIt) {
  EXPECT_EQ(ReadsRightToLeft(GetParam().text, GetParam().readingOrder), GetParam().rightToLeft);
}

// With order 0 the first letter decides and digits are passed over: "12 جمع کل" reads right to
// left, while "ID: رقم" stays left to right despite its Arabic end. Without letters the answer is
// left to right. The names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, DirectionTest,
    ::testing::Values(DirectionCase{"LatinByContext", u"Total 12", 0, false},
                      DirectionCase{"ArabicByContext", u"المجموع 12", 0, true},
                      DirectionCase{"PersianAfterDigitsByContext", u"12 جمع کل", 0, true},
                      DirectionCase{"HebrewByContext", u"שלום", 0, true},
                      DirectionCase{"LatinFirstThenArabic", u"ID: رقم", 0, false},
                      DirectionCase{"DigitsOnly", u"2026", 0, false},
                      DirectionCase{"Empty", u"", 0, false},
                      DirectionCase{"LatinForcedRightToLeft", u"Total", 2, true},
                      DirectionCase{"ArabicForcedLeftToRight", u"المجموع", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumeralCase {
  const char* name;
  const char16_t* text;
  // 0 and 3 leave the digits alone, 1 follows the letters before them, and 2 always uses national
  // digits.
  int numeralShapes;
  const char16_t* shaped;
};
void PrintTo(const NumeralCase& c, std::ostream* os) { *os << c.name; }

class NumeralTest : public ::testing::TestWithParam<NumeralCase> {};

TEST_P(NumeralTest, ShapesDigits) {
  EXPECT_EQ(ShapeNumerals(GetParam().text, GetParam().numeralShapes), Text(GetParam().shaped));
}

// National digits come in two sets: 120 becomes ١٢٠ in the Arabic text but ۱۲۰ in the Persian one,
// and Latin text gets the Arabic set. By context each number is judged separately, so in "رقم 1 No
// 2" the 1 is shaped and the 2, after Latin letters, is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumeralTest,
    ::testing::Values(NumeralCase{"SystemKeepsDigits", u"رقم 120", 0, u"رقم 120"},
                      NumeralCase{"ArabicKeepsDigits", u"رقم 120", 3, u"رقم 120"},
                      NumeralCase{"NationalArabic", u"رقم 120", 2, u"رقم ١٢٠"},
                      NumeralCase{"NationalPersian", u"شماره 120 کالا", 2, u"شماره ۱۲۰ کالا"},
                      NumeralCase{"NationalInLatinText", u"No 7", 2, u"No ٧"},
                      NumeralCase{"ContextAfterArabic", u"رقم 45", 1, u"رقم ٤٥"},
                      NumeralCase{"ContextAfterLatin", u"No 45 رقم", 1, u"No 45 رقم"},
                      NumeralCase{"ContextSwitches", u"رقم 1 No 2", 1, u"رقم ١ No 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field object in general alignment: Latin text keeps to the left edge,
// Arabic to the right; explicit alignment keeps its side.
TEST(TextDirectionLayout, GeneralAlignmentFollowsTheParagraph) {
  auto report = NewReport({{"RH", 1440}});
  AddField(*report, u"RH", 0, 0);
  AddField(*report, u"RH", 0, 400);
  auto& left = AddField(*report, u"RH", 0, 800);
  // 1 is explicit left alignment, which must hold even for the Arabic text this field receives.
  left.SetHorAlignment(1);
  auto& forced = AddField(*report, u"RH", 0, 1200);
  forced.SetTextSetting("readingOrder", 2);
  // The numbers pair each value with a field in the order the fields were added above.
  FakeInstance header(u"RH", {{0, u"Total"}, {1, u"المجموع"}, {2, u"المجموع"}, {3, u"Total"}});
  RecordingTarget target;
  RenderPages(*report, ComputeGeometry(report->Settings(), Paper::Letter), FakeRun(*report, {header}), target);
  // Must stop the test on failure, since pages[0] is read next.
  ASSERT_EQ(target.pages.size(), 1u);
  std::vector<std::pair<TextAlign, bool>> runs;
  for (const DisplayItem& item : target.pages[0].items)
    if (const auto* run = item.As<TextRun>()) runs.emplace_back(run->align, run->rightToLeft);
  // Side and direction are separate results: the third field stays left yet still reads right to
  // left, and the fourth moves Latin text to the right because its reading order is forced.
  const std::vector<std::pair<TextAlign, bool>> expected = {
      {TextAlign::Left, false}, {TextAlign::Right, true}, {TextAlign::Left, true}, {TextAlign::Right, true}};
  EXPECT_EQ(runs, expected);
}

}  // namespace
}  // namespace velmora::pages::test
