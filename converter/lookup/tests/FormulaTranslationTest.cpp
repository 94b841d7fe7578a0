// Access expressions to formulas, and the formula fields made per report.
#include "converter/lookup/FormulaTranslation.h"

#include <gtest/gtest.h>

#include "testing/BuilderFixture.h"
#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using testing::LookupContext;

// One row: the control source as Access holds it, and the whole text expected back, including the
// prefix formula= that takes the place of the leading equals sign. The name ends up in the gtest
// test name, so it may hold letters and digits only.
struct TranslationCase {
  const char* name;
  const char* controlSource;
  const char* formulaText;
};

// Failure messages then show the control source that was being translated.
void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.controlSource; }

// Orders and Customers are attached; ColumnMap knows the SQL expression
// Total and the plain column Town; no controls are queued.
class TranslateExpressionTest : public ::testing::TestWithParam<TranslationCase> {};

// The result is checked in two places, because ProcessCrFormula rewrites the text it is given and
// also stores it in a formula field of the report. Both must agree. The context is new for each
// row, so the field just made is the only one and stands at index 0.
TEST_P(TranslateExpressionTest, GivesTheFormulaText) {
  LookupContext lookup({u"Orders", u"Customers"});
  // The column map has to be filled before the call, since the names are looked up during the
  // translation. The entry for Total brings its own braces; the one for Town is a plain path that
  // gets them.
  lookup.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  lookup.ctx.Report().columnMap.add(u"Town", u"Customers.City");
  Text text = T(GetParam().controlSource);
  ProcessCrFormula(lookup.ctx, text, lookup.Report());
  EXPECT_EQ(toUtf8(text), GetParam().formulaText);
  ASSERT_EQ(lookup.Report().Formulas().Count(), 1u);
  EXPECT_EQ(toUtf8(lookup.Report().Formulas().At(0).FormulaText()), GetParam().formulaText);
}

// An unknown [Foo] becomes the field reference {Foo} and not a parameter, unlike in record
// filters. Blanks outside the expression go, but those after the equals sign stay: "  =  [Amount]
// " gives "formula=  {Orders.Amount}". Empty and unclosed brackets are copied as written. A bang
// or a Report part between two names makes a SubreportValue call, except after Forms, where each
// name becomes a field reference of its own.
INSTANTIATE_TEST_SUITE_P(
    Expressions, TranslateExpressionTest,
    ::testing::Values(
        TranslationCase{"PageOfPages", R"(="Page " & [Page] & " of " & [Pages])",
                        R"(formula="Page " & ToText(PageNumber,0) & " of " & ToText(TotalPageCount,0))"},
        // Format calls stay: the engine shows their value in that format.
        TranslationCase{"FormatOfDate", R"(=Format(Date(),"dd/mm/yyyy"))", R"(formula=Format(CurrentDate,"dd/mm/yyyy"))"},
        TranslationCase{"FormatOfDateInLowerCase", R"(=format(date(),"Long Date"))", R"(formula=format(CurrentDate,"Long Date"))"},
        TranslationCase{"Time", "=Time()", "formula=CurrentTime"},
        TranslationCase{"Product", "=[Quantity]*[Price]", "formula={Orders.Quantity}*{Orders.Price}"},
        TranslationCase{"SameFieldInTwoCases", "=[quantity]+[QUANTITY]", "formula={Orders.Quantity}+{Orders.Quantity}"},
        TranslationCase{"UnknownField", "=[Foo]", "formula={Foo}"},
        TranslationCase{"SqlExpression", "=[Total]/2", "formula={%Total}/2"},
        TranslationCase{"MappedColumn", "=[Town] & \"!\"", "formula={Customers.City} & \"!\""},
        TranslationCase{"BracketedTableAndField", "=[Customers].[Name]", "formula={Customers.Name}"},
        TranslationCase{"TableAndPlainField", "=[Customers].Name & 'x'", "formula={Customers.Name} & 'x'"},
        TranslationCase{"FormatWithoutPattern", "=Format([Amount])", "formula=Format({Orders.Amount})"},
        TranslationCase{"FormatsWithPatterns", "=Format([Amount],\"0.00\") & Format([Price],\"0\")",
                        "formula=Format({Orders.Amount},\"0.00\") & Format({Orders.Price},\"0\")"},
        TranslationCase{"EmptyBrackets", "=[] & [Amount]", "formula=[] & {Orders.Amount}"},
        TranslationCase{"UnclosedBracket", "=[Amount] & [open", "formula={Orders.Amount} & [open"},
        TranslationCase{"SpacesAround", "  =  [Amount]  ", "formula=  {Orders.Amount}"},
        // A subreport's control, in each way Access writes it.
        TranslationCase{"SubreportControlByReportAndBang", "=[subTotals].[Report]![txtSum]",
                        R"(formula=SubreportValue("subTotals", "txtSum"))"},
        TranslationCase{"SubreportControlByReportAndDot", "=[subTotals].[Report].[txtSum] * 2",
                        R"(formula=SubreportValue("subTotals", "txtSum") * 2)"},
        TranslationCase{"SubreportControlByBang", "=Nz([subTotals]![txtSum],0)+[Amount]",
                        R"(formula=Nz(SubreportValue("subTotals", "txtSum"),0)+{Orders.Amount})"},
        TranslationCase{"SubreportControlUnbracketed", "=subTotals.Report!txtSum",
                        R"(formula=SubreportValue("subTotals", "txtSum"))"},
        TranslationCase{"SubreportHasData",
                        "=IIf([subTotals].[Report].[HasData],[subTotals].[Report]![txtSum],0)",
                        R"(formula=IIf(SubreportValue("subTotals", "HasData"),SubreportValue("subTotals", "txtSum"),0))"},
        TranslationCase{"FormReferenceIsNoSubreportValue", "=[Forms]![frmMain]![txtID]",
                        "formula={Forms}!{frmMain}!{txtID}"},
        TranslationCase{"BangInsideTextLeftAlone", R"(="[a]![b]" & [Amount])", R"(formula="[a]![b]" & {Orders.Amount})"},
        // Names inside quoted text are Access SQL for the data source (DLookup's arguments).
        TranslationCase{"DomainFunctionArguments", R"(=DLookUp("[Name]","[Customers]","[ID]=" & [Amount]))",
                        R"(formula=DLookUp("[Name]","[Customers]","[ID]=" & {Orders.Amount}))"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateExpressionTest, RefersToTheFormulaOfAControlMadeEarlier) {
  LookupContext lookup;
  PropertySet txtNet;
  txtNet.add(u"ControlSource", u"=[Amount]-[Discount]");
  // The queue links a control's name to its ControlSource. ProcessCrFormula is not told which
  // control it works for, so [txtNet] can lead to Formula1 only through this source text, which
  // must match the one translated below.
  lookup.ctx.Report().controlQueue.add(u"txtNet", txtNet);

  Text net = u"=[Amount]-[Discount]";
  ProcessCrFormula(lookup.ctx, net, lookup.Report());
  EXPECT_EQ(net, u"formula={Orders.Amount}-{Orders.Discount}");

  Text gross = u"=[txtNet]*1.2";
  designer::FormulaField* formula = ProcessCrFormula(lookup.ctx, gross, lookup.Report());
  // An assertion rather than an expectation, because a null pointer would crash the test at the
  // Name call below.
  ASSERT_NE(formula, nullptr);
  EXPECT_EQ(gross, u"formula={@Formula1}*1.2");
  EXPECT_EQ(formula->Name(), u"Formula2");
}

// The control is queued, but no formula has been made from its source, so there is no formula name
// to refer to and the name falls back to a field reference. A control therefore has to be
// processed before those that use it.
TEST(TranslateExpressionTest, AControlNotYetMadeIsReadAsAField) {
  LookupContext lookup;
  PropertySet txtLater;
  txtLater.add(u"ControlSource", u"=[Amount]*3");
  lookup.ctx.Report().controlQueue.add(u"txtLater", txtLater);
  EXPECT_EQ(TranslateExpression(lookup.ctx, u"[txtLater]+1"), u"{txtLater}+1");
}

TEST(ProcessCrFormulaTest, ReusesTheFormulaOfTheSameTextAndNumbersNewOnes) {
  LookupContext lookup;
  Text first = u"=[Amount]*2";
  designer::FormulaField* one = ProcessCrFormula(lookup.ctx, first, lookup.Report());
  Text again = u"  =[AMOUNT]*2";  // same text ignoring case and blanks
  designer::FormulaField* reused = ProcessCrFormula(lookup.ctx, again, lookup.Report());
  Text other = u"=[Amount]*3";
  designer::FormulaField* next = ProcessCrFormula(lookup.ctx, other, lookup.Report());

  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Name(), u"Formula1");
  // The pointers are compared, so a second field with an equal text would fail here.
  EXPECT_EQ(reused, one);
  EXPECT_EQ(again, u"=[AMOUNT]*2");  // reused: only trimmed
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Name(), u"Formula2");
  EXPECT_EQ(lookup.Report().Formulas().Count(), 2u);
  // The counter holds the next free number: Formula1 and Formula2 were handed out and the reused
  // formula took none, which leaves 3.
  EXPECT_EQ(lookup.ctx.Report().formulaCounter, 3);
}

TEST(ProcessCrFormulaTest, ARefusedFormulaKeepsItsNameForLaterReferences) {
  LookupContext lookup;
  lookup.world.refuseFormulasContaining = u"Discount";
  PropertySet txtNet;
  txtNet.add(u"ControlSource", u"=[Discount]*2");
  lookup.ctx.Report().controlQueue.add(u"txtNet", txtNet);

  Text refused = u"=[Discount]*2";
  // A refusal shows only in the null result; the text is translated all the same, as the next
  // check shows.
  EXPECT_EQ(ProcessCrFormula(lookup.ctx, refused, lookup.Report()), nullptr);
  EXPECT_EQ(refused, u"formula={Orders.Discount}*2");

  Text user = u"=[txtNet]+1";
  designer::FormulaField* made = ProcessCrFormula(lookup.ctx, user, lookup.Report());
  ASSERT_NE(made, nullptr);
  // Number 1 stays taken after the refusal. Were it given out again, this formula would be named
  // Formula1 and its text {@Formula1}+1 would refer to itself.
  EXPECT_EQ(made->Name(), u"Formula2");
  EXPECT_EQ(made->FormulaText(), u"formula={@Formula1}+1");
}

// The leading equals sign is what marks an expression. Without it the brackets stay and the prefix
// alone is added, so [Amount] does not become {Orders.Amount}.
TEST(ProcessCrFormulaTest, TextWithoutEqualsSignIsTakenAsItIs) {
  LookupContext lookup;
  Text text = u"[Amount]";
  ProcessCrFormula(lookup.ctx, text, lookup.Report());
  EXPECT_EQ(text, u"formula=[Amount]");
}

// Both contexts are alive at the same time, so a counter shared between them would give the second
// report Formula2.
TEST(ProcessCrFormulaTest, EveryReportStartsAtFormula1) {
  LookupContext first;
  Text a = u"=1";
  ProcessCrFormula(first.ctx, a, first.Report());
  LookupContext second;
  Text b = u"=2";
  EXPECT_EQ(ProcessCrFormula(second.ctx, b, second.Report())->Name(), u"Formula1");
}

// An expression that fits what the scanners read (16383 characters) after
// its replacements is translated whole and logs nothing (one that does not
// fit: builder/tests/RegisterBuilderTest.cpp).
class LongExpressionTest : public testing::BuilderFixture, public ::testing::Test {};

// Each [OrderDate]+ grows from 12 characters to the 19 of {Orders.OrderDate}+, so 800 of them make
// 15200 characters, still below 16383. Raising the count to 870 would give 16530 and pass the
// limit.
TEST_F(LongExpressionTest, AnExpressionThatFitsLogsNothing) {
  Text source = u"=";
  for (int i = 0; i < 800; ++i) source += u"[OrderDate]+";  // 15223 characters translated
  // The last term names another field, so finding it translated at the very end proves that the
  // scan got through all the terms before it.
  source += u"[Freight]";
  Text text = source;
  ProcessCrFormula(ctx, text, *report);
  EXPECT_TRUE(text.ends_with(u"+{Orders.Freight}"));
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace velmora
