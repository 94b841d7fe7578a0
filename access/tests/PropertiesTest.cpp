/*
 * Checks the property table and the defaults that Access applies when a property is not given. The
 * first test walks every row and holds its defaults against the row's type. The parameterised test
 * asks AccessDefault for one control kind, property and version at a time and compares the
 * resulting text. Between them they cover the form of the data and its resolution.
 */
#include "access/Properties.h"

#include <gtest/gtest.h>

#include <charconv>
#include <ostream>
#include <set>
#include <string>

namespace velmora::access {
namespace {

// The whole text must be consumed: "12pt" stops at the p and is no number. Empty text is none
// either, as from_chars reports an error for it. The result does not depend on the locale.
bool IsNumber(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// A default must be a value of its property's type, or neither program
// could read it.
TEST(Properties, EveryDefaultIsAValueOfItsType) {
  std::set<std::string> names;
  for (const PropertyFact& fact : Properties()) {
    SCOPED_TRACE(std::string(fact.name.Utf8()));
    std::string lower(fact.name.Utf8());
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(lower).second) << "listed twice";
    // The lookup must return this same row, not merely one with equal contents.
    EXPECT_EQ(FindProperty(fact.name.Utf8()), &fact);
    for (const Literal& value : {fact.accessDefault, fact.accessDefaultFrom2007}) {
      // An empty default is allowed for every type and has no form to check.
      if (value.Empty()) continue;
      switch (fact.type) {
        case PropertyType::Flag:
          // A flag is held as one of these two texts; "True" or "1" would fail.
          EXPECT_TRUE(value.Utf8() == "-1" || value.Utf8() == "0") << value.Utf8();
          break;
        case PropertyType::Integer:
        case PropertyType::Twips:
        case PropertyType::Colour:
          EXPECT_TRUE(IsNumber(value.Utf8())) << value.Utf8();
          break;
        case PropertyType::Text:
          break;
      }
    }
    // Only the numeric types are checked for the converter's default: Integer, Twips and Colour.
    if (fact.type != PropertyType::Text && fact.type != PropertyType::Flag && !fact.converterDefault.Empty()) {
      EXPECT_TRUE(IsNumber(fact.converterDefault.Utf8())) << fact.converterDefault.Utf8();
    }
    // A value from 2007 on may only stand beside a general one, never alone.
    if (!fact.accessDefaultFrom2007.Empty()) {
      EXPECT_FALSE(fact.accessDefault.Empty());
    }
  }
}

struct DefaultCase {
  const char* name;
  const char* kind;
  const char* property;
  bool modern;
  const char* expected;
  // Test titles show the case by its name.
  friend void PrintTo(const DefaultCase& c, std::ostream* out) { *out << c.name; }
};

class AccessDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(AccessDefaults, ResolveByKindAndVersion) {
  const DefaultCase& c = GetParam();
  EXPECT_EQ(AccessDefault(c.kind, c.property, c.modern), c.expected);
}

// The same property can resolve differently by kind (OldBorderStyle is 0 for a Label, 1 for a
// TextBox or a Section) or by version (FontName is Calibri when modern is true, Arial otherwise).
// Both names match in any letter case. An empty expected text means there is no default to report,
// as for a Report's LeftMargin or a TextBox's ControlSource.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessDefaults,
    ::testing::Values(DefaultCase{"ThemeFontFrom2007", "TextBox", "FontName", true, "Calibri"},
                      DefaultCase{"ArialBefore2007", "TextBox", "FontName", false, "Arial"},
                      DefaultCase{"ThemeFontSize", "Label", "fontsize", true, "11"},
                      DefaultCase{"FontSizeBefore2007", "Label", "FontSize", false, "8"},
                      DefaultCase{"LabelsHaveNoBorder", "Label", "OldBorderStyle", true, "0"},
                      DefaultCase{"LabelInAnyCase", "LABEL", "oldborderstyle", false, "0"},
                      DefaultCase{"TextBoxesHaveABorder", "TextBox", "OldBorderStyle", true, "1"},
                      DefaultCase{"SectionsToo", "Section", "OldBorderStyle", true, "1"},
                      DefaultCase{"BackgroundDrawn", "Label", "BackStyle", true, "1"},
                      DefaultCase{"White", "Rectangle", "BackColor", false, "16777215"},
                      DefaultCase{"PictureCentred", "Image", "PictureAlignment", true, "2"},
                      DefaultCase{"EveryValueOnce", "BreakLevel", "GroupInterval", true, "1"},
                      DefaultCase{"AtTheLeftEdge", "Line", "Left", true, "0"},
                      DefaultCase{"Shown", "TextBox", "Visible", true, "-1"},
                      DefaultCase{"MarginsFromThePrinterSettings", "Report", "LeftMargin", true, ""},
                      DefaultCase{"UnknownProperty", "TextBox", "ControlSource", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::access
