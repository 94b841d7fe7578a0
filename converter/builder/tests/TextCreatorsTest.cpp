/*
 * Checks how Access text boxes and labels become objects in a report section. A text box has its
 * ControlSource resolved first, to a table field or to a formula; visibility and a missing section
 * come into play after that, which decides what gets logged. A label has no source to resolve and
 * shows its caption. Successful objects, formulas and log entries add up within a test, so the
 * order of the calls decides the indexes checked.
 */
#include <gtest/gtest.h>

#include "converter/builder/ControlCreators.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::FakeFieldObject;
using testing::FakeTextObject;
using testing::Props;

class TextCreatorsTest : public BuilderFixture, public ::testing::Test {
 protected:
  testing::FakeSection& Detail() { return report->Section("D"); }
  void TextBox(const PropertySet& block) { CreateCrTextBox(ctx, block, report, &Detail()); }
};

// The object's name keeps just letters and digits here: the underscore, the blank and the # of
// "txt_Order Date#2" are dropped. Visible is given as -1, so suppress is set to false instead of
// being left empty.
TEST_F(TextCreatorsTest, BoundTextBoxBecomesAFieldObjectWithItsSettings) {
  TextBox(Props({{"Name", "txt_Order Date#2"}, {"ControlSource", "OrderDate"}, {"Left", "100"},
                 {"Top", "50"}, {"Width", "2000"}, {"Height", "300"}, {"ForeColor", "255"},
                 {"FontBold", "-1"}, {"FontWeight", "700"}, {"FontSize", "10"},
                 {"TextAlign", "3"}, {"Visible", "-1"}}));
  ASSERT_EQ(Detail().ObjectCount(), 1u);
  auto& o = Detail().Object<FakeFieldObject>(0);
  EXPECT_EQ(o.field.ReferenceText(), u"{Orders.OrderDate}");
  EXPECT_EQ(o.name, u"txtOrderDate2");
  EXPECT_EQ((std::array{o.left, o.top, o.width, o.height}), (std::array{100, 50, 2000, 300}));
  EXPECT_EQ(o.textColor, 255);
  EXPECT_TRUE(o.font.Bold());
  EXPECT_EQ(o.font.Size(), 10.0);
  EXPECT_EQ(o.alignment, 3);
  EXPECT_EQ(o.suppress, false);
  EXPECT_EQ(Log(), "");
}

// The three boxes cover a given format, no format and a bad number. The bad number costs the box
// that one setting, not the object.
TEST_F(TextCreatorsTest, DisplayFormatIsSetOnlyWhenTheLayoutGivesIt) {
  TextBox(Props({{"Name", "txtAmount"}, {"ControlSource", "Freight"}, {"Format", "#,##0.00 ;-#,##0.00 "},
                 {"DecimalPlaces", "3"}}));
  TextBox(Props({{"Name", "txtPlain"}, {"ControlSource", "Freight"}}));
  TextBox(Props({{"Name", "txtBadPlaces"}, {"ControlSource", "Freight"}, {"DecimalPlaces", "many"}}));
  ASSERT_EQ(Detail().ObjectCount(), 3u);
  const auto& formatted = Detail().Object<FakeFieldObject>(0);
  EXPECT_EQ(formatted.textStringSettings.at("format"), u"#,##0.00 ;-#,##0.00 ");  // blanks are part of it
  EXPECT_EQ(formatted.textSettings.at("decimalPlaces"), 3);
  const auto& plain = Detail().Object<FakeFieldObject>(1);
  EXPECT_TRUE(plain.textStringSettings.empty());
  EXPECT_EQ(plain.textSettings.count("decimalPlaces"), 0u);
  // The list of calls is searched as well, to show that the setter was not even called for a box
  // without the property.
  for (const std::string& call : plain.calls) EXPECT_EQ(call.find("decimalPlaces"), std::string::npos);
  // A value that is no number is passed over, as any refused setting.
  EXPECT_EQ(Detail().Object<FakeFieldObject>(2).textSettings.count("decimalPlaces"), 0u);
  EXPECT_EQ(Log(), "");
}

// A source of blanks counts as empty, and a box with a valid field is skipped when it is not
// visible. Both are normal outcomes, so nothing is logged.
TEST_F(TextCreatorsTest, StopsWithoutALogLine) {
  const PropertySet blocks[] = {
      Props({{"Name", "txtEmpty"}, {"ControlSource", "  "}}),
      Props({{"Name", "txtHidden"}, {"ControlSource", "OrderDate"}, {"Visible", "0"}}),
  };
  for (const PropertySet& block : blocks) TextBox(block);
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(), "");
}

// The field is looked up before Visible is considered, so a hidden box with a bad source still
// reports it. The entry uses the control's name as written in Access.
TEST_F(TextCreatorsTest, UnknownFieldLogsOnceEvenWhenInvisible) {
  TextBox(Props({{"Name", "txt_Missing"}, {"ControlSource", "NoSuchField"}, {"Visible", "0"}}));
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(),
            "  error: unknown field: NoSuchField\r\n"
            "    CreateCrTextBox( txt_Missing ) for Report object: rptOrders.txt_Missing\r\n");
}

// Equal sources share one formula, so three boxes give two formulas. The hidden third box adds no
// object, which leaves two objects, on Formula1 and Formula2.
TEST_F(TextCreatorsTest, ExpressionMakesAFormulaSharedByEqualSources) {
  TextBox(Props({{"Name", "txtToday"}, {"ControlSource", "=Date()"}}));
  TextBox(Props({{"Name", "txtPage1"}, {"ControlSource", "=[Page]"}}));
  TextBox(Props({{"Name", "txtPage2"}, {"ControlSource", "=[Page]"}, {"Visible", "0"}}));
  ASSERT_EQ(report->formulas.formulas.size(), 2u);
  EXPECT_EQ(report->formulas.formulas[0]->Name(), u"Formula1");
  EXPECT_EQ(report->formulas.formulas[0]->FormulaText(), u"formula=CurrentDate");
  ASSERT_EQ(Detail().ObjectCount(), 2u);
  EXPECT_EQ(Detail().Object<FakeFieldObject>(0).field.Name(), u"Formula1");
  EXPECT_EQ(Detail().Object<FakeFieldObject>(1).field.Name(), u"Formula2");
}

// Once the field is known, the entry quotes it as Field={Orders.Freight}; before that point it can
// give just the control's name, as for an unknown field.
TEST_F(TextCreatorsTest, FailureAfterTheFieldWasResolvedNamesTheField) {
  CreateCrTextBox(ctx, Props({{"Name", "txtFreight"}, {"ControlSource", "Freight"}}), report,
                  nullptr);
  EXPECT_EQ(Log(),
            "  error: Object required: the control's section is not in the report\r\n"
            "    CreateCrTextBox( Field={Orders.Freight} ) for Report object: "
            "rptOrders.txtFreight\r\n");
}

// The error quotes the translated text, CurrentTime for Time(), because that is what the report
// refused. No field was resolved, so the second line falls back to the control's name.
TEST_F(TextCreatorsTest, RefusedFormulaLogsTheSubmittedText) {
  report->formulas.refuse = true;
  TextBox(Props({{"Name", "txtNow"}, {"ControlSource", "=Time()"}}));
  EXPECT_EQ(Log(),
            "  error: unknown field: formula=CurrentTime\r\n"
            "    CreateCrTextBox( txtNow ) for Report object: rptOrders.txtNow\r\n");
}

// The effect takes 80 off the size once, although a border is set too: 3000 becomes 2920 and 400
// becomes 320. A label without a caption still gives an object with empty text, unlike a text box
// with a blank source.
TEST_F(TextCreatorsTest, LabelShowsItsCaptionWithTheAppearanceSteps) {
  CreateCrLabel(ctx,
                Props({{"Name", "lblTitle"}, {"Caption", "Orders by date"}, {"Width", "3000"},
                       {"Height", "400"}, {"BorderStyle", "1"}, {"SpecialEffect", "1"},
                       {"TextAlign", "2"}}),
                report, &Detail());
  CreateCrLabel(ctx, Props({{"Name", "lblEmpty"}}), report, &Detail());
  ASSERT_EQ(Detail().ObjectCount(), 2u);
  auto& title = Detail().Object<FakeTextObject>(0);
  EXPECT_EQ(title.text, u"Orders by date");
  for (const auto& side : title.sides) EXPECT_EQ(side, 1);
  EXPECT_EQ(title.dropShadow, true);
  EXPECT_EQ(title.width, 2920);
  EXPECT_EQ(title.height, 320);
  EXPECT_EQ(title.alignment, 2);
  EXPECT_EQ(Detail().Object<FakeTextObject>(1).text, u"");
}

// Nothing is left of "___" once its underscores are dropped, so the object keeps the name the
// designer gave it. The label without a section logs one entry, and the next label is created as
// usual, which makes two objects.
TEST_F(TextCreatorsTest, RefusedNameKeepsTheDesignersNameAndOneFailureLogsOnce) {
  CreateCrLabel(ctx, Props({{"Name", "___"}, {"Caption", "x"}}), report, &Detail());
  EXPECT_EQ(Detail().Object<FakeTextObject>(0).name, u"Designer1");
  CreateCrLabel(ctx, Props({{"Name", "lbl_Lost"}}), report, nullptr);
  CreateCrLabel(ctx, Props({{"Name", "lblNext"}}), report, &Detail());
  EXPECT_EQ(Detail().ObjectCount(), 2u);
  EXPECT_EQ(Log(),
            "  error: Object required: the control's section is not in the report\r\n"
            "    CreateCrLabel for Report object: rptOrders.lbl_Lost\r\n");
}

}  // namespace
}  // namespace velmora
