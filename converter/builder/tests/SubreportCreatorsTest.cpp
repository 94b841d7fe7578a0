/*
 * Checks how Access subreport controls become subreport objects: which saved file they embed, how
 * their box is sized and which fields they are linked on. The first fixture uses a fake report
 * that records the links as text. The second uses the in-house designer with a real saved file,
 * where links point to field objects and are also written to the saved text. In both, the embedded
 * report's file has to be in ctx.outputFolder before the control is created.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "converter/builder/ControlCreators.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::FakeReport;
using testing::FakeSubreportObject;
using testing::Props;

class SubreportCreatorsTest : public BuilderFixture, public ::testing::Test {
 protected:
  // The file satisfies the check that the saved report exists, while the child fields come from
  // the fake registered under the same name. Its table is named Order Details, so a child
  // reference can be told from a main one although the column names are equal.
  SubreportCreatorsTest() {
    dir.write("rptLines.rpt", "{}");
    auto lines = std::make_unique<FakeReport>();
    lines->database.AddTable("Order Details")
        .Field("OrderID", designer::value_type::kInt32s)
        .Field("CustomerID", designer::value_type::kString);
    // The main report's fake takes ownership here, and lines is empty afterwards.
    report->subreports[u"rptLines"] = std::move(lines);
  }
  testing::FakeSection& Detail() { return report->Section("D"); }
  void Subreport(const PropertySet& block) { CreateCrSubReport(ctx, block, report, &Detail()); }
};

// The kind before the dot may be written in any case or left out, and the three forms lead to the
// same file.
TEST_F(SubreportCreatorsTest, ReportKindOrBareNameEmbedsTheSavedReport) {
  for (const char* source : {"Report.rptLines", "rptLines", "report.rptLines"}) {
    Subreport(Props({{"Name", "sub_Lines"}, {"SourceObject", source}, {"Left", "100"},
                     {"Top", "200"}}));
  }
  ASSERT_EQ(Detail().ObjectCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    auto& sub = Detail().Object<FakeSubreportObject>(i);
    EXPECT_EQ(sub.file, ctx.outputFolder + u"rptLines.rpt");
    EXPECT_EQ((std::array{sub.left, sub.top}), (std::array{100, 200}));
  }
  // The object's own name loses its underscore, so sub_Lines becomes subLines.
  EXPECT_EQ(Detail().Object<FakeSubreportObject>(0).name, u"subLines");
  EXPECT_EQ(Log(), "");
}

// Blanks in the source name become underscores in the file name, so "rpt Order Lines" is looked up
// as rpt_Order_Lines.rpt. Object names are treated differently, as they drop such characters.
TEST_F(SubreportCreatorsTest, SourceNameIsMadeSafeForThePath) {
  dir.write("rpt_Order_Lines.rpt", "{}");
  Subreport(Props({{"Name", "subX"}, {"SourceObject", "Report.rpt Order Lines"}}));
  ASSERT_EQ(Detail().ObjectCount(), 1u);
  EXPECT_EQ(Detail().Object<FakeSubreportObject>(0).file,
            ctx.outputFolder + u"rpt_Order_Lines.rpt");
}

// A form as source is a one-line warning, since it cannot be embedded. A missing report file is an
// error, whose second line gives the control's name as Access has it, underscore included. Neither
// leaves an object in the section.
TEST_F(SubreportCreatorsTest, FormKindWarnsAndMissingFileLogsTheError) {
  Subreport(Props({{"Name", "subForm"}, {"SourceObject", "Form.frmX"}}));
  Subreport(Props({{"Name", "sub_Later"}, {"SourceObject", "Report.rptLater"}}));
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(),
            "  warning: subobject of type 'Form' not supported in report rptOrders\r\n"
            "  error: File not found: " + toUtf8(ctx.outputFolder) + "rptLater.rpt\r\n"
            "    CreateCrSubReport for Report object: rptOrders.sub_Later\r\n");
}

// The special effect takes 80 off each dimension, 4000 by 2000 becoming 3920 by 1920, and turns on
// the drop shadow. A border alone leaves the size as given.
TEST_F(SubreportCreatorsTest, EffectShrinksByEightyBorderDoesNot) {
  struct Case {
    const char* border;
    const char* effect;
    std::int32_t width, height;
    bool shadow;
  } cases[] = {{"0", "1", 3920, 1920, true}, {"1", "0", 4000, 2000, false}};
  for (const Case& c : cases) {
    Subreport(Props({{"Name", "subLines"}, {"SourceObject", "rptLines"}, {"Width", "4000"},
                     {"Height", "2000"}, {"BorderStyle", c.border}, {"SpecialEffect", c.effect},
                     {"CanGrow", "True"}}));
    // Objects pile up in the section over the loop, so the last one belongs to this case.
    auto& sub = Detail().Object<FakeSubreportObject>(Detail().ObjectCount() - 1);
    EXPECT_EQ((std::array{sub.width, sub.height}), (std::array{c.width, c.height}));
    EXPECT_EQ(sub.dropShadow.value_or(false), c.shadow);
    EXPECT_EQ(sub.canGrow, true);
  }
  // No back colour is in the block, so none may be set on the object.
  EXPECT_FALSE(Detail().Object<FakeSubreportObject>(0).backColor.has_value());
}

// Access links a subreport on each pair of LinkMasterFields and
// LinkChildFields, in list order; a pair the converter cannot make is
// logged, as the subreport then shows more records than Access does.
TEST_F(SubreportCreatorsTest, LinksEachPairInOrderAndLogsThePairsItCannotMake) {
  using Link = std::pair<Text, Text>;
  // Each expected link holds the main report's field first and the subreport's field second.
  const Link customer{u"{Orders.CustomerID}", u"{Order Details.CustomerID}"};
  const Link order{u"{Orders.OrderID}", u"{Order Details.OrderID}"};
  const std::string call = "    CreateCrSubReport( LinkMasterFields=";
  // Pairs are matched by position, and a bad pair does not undo the good ones:
  // "CustomerID;OrderID" against "CustomerID;NoSuchField" keeps the customer link and logs the
  // other. When one list is shorter, the field left over is logged by name. When one list is
  // wholly empty, there is no link and no log line. Brackets and the blank after a semicolon do
  // not affect the lookup.
  struct Case {
    const char* master;
    const char* child;
    std::vector<Link> links;
    std::string logged;  // "" or the description of the one error line
  } cases[] = {
      {"CustomerID", "CustomerID", {customer}, ""},
      {"OrderID;CustomerID", "OrderID;CustomerID", {order, customer}, ""},
      {"CustomerID;OrderID", "CustomerID;OrderID", {customer, order}, ""},
      {"[OrderID]; [CustomerID]", "[OrderID];[CustomerID]", {order, customer}, ""},
      {"[CustomerID]", "CustomerID", {customer}, ""},
      {"NoSuchField", "CustomerID", {},
       "link field not found: NoSuchField (LinkMasterFields, in the main report's tables)"},
      {"CustomerID;OrderID", "CustomerID;NoSuchField", {customer},
       "link field not found: NoSuchField (LinkChildFields, in the tables of rptLines)"},
      {"OrderID;CustomerID", "OrderID", {order}, "link field CustomerID has no child field in LinkChildFields"},
      {"OrderID", "OrderID;CustomerID", {order}, "link field CustomerID has no master field in LinkMasterFields"},
      {"=[OrderID]", "OrderID", {},  // a formula is no database field
       "link field not found: =[OrderID] (LinkMasterFields, in the main report's tables)"},
      {"", "", {}, ""},
      {"OrderID", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.master) + " / " + c.child);
    const std::size_t logged = Log().size();
    Subreport(Props({{"Name", "sub_Lines"}, {"SourceObject", "rptLines"},
                     {"LinkMasterFields", c.master}, {"LinkChildFields", c.child}}));
    // The object is expected even when none of its links could be made; a failed link does not
    // cost the report its subreport.
    auto& sub = Detail().Object<FakeSubreportObject>(Detail().ObjectCount() - 1);
    EXPECT_EQ(sub.links.links, c.links);
    // The second log line repeats both lists as they were written in the block, brackets included,
    // and not the resolved references.
    const std::string expected =
        c.logged.empty() ? ""
                         : "  error: " + c.logged + "; the subreport is not linked on it\r\n" + call + c.master +
                               " LinkChildFields=" + c.child + " ) for Report object: rptOrders.sub_Lines\r\n";
    EXPECT_EQ(Log().substr(logged), expected);
  }
}

// The second call passes neither report nor section, and it has to return without an error entry.
TEST_F(SubreportCreatorsTest, PageBreakCreatesNothing) {
  CreateCrPageBreak(ctx, Props({{"Name", "pb1"}, {"Left", "0"}}), report, &Detail());
  CreateCrPageBreak(ctx, Props({}), nullptr, nullptr);
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(), "");
}

// The same, with the in-house designer: every subreport object has its own
// embedded report (shared or not), and a link's subreport field must belong
// to it.
class InHouseSubreportLinkTest : public BuilderFixture, public ::testing::Test {
 protected:
  // The base class is built first, so ctx is ready to use here. The lines report is local and gone
  // after the constructor; what the tests embed is read from the file saved below. Both tables get
  // the same columns, so only the table name shows which report a field belongs to.
  InHouseSubreportLinkTest() : main(designer::Generation::V11) {
    using designer::inhouse::ColumnInfo;
    using designer::inhouse::TableSource;
    const std::vector<ColumnInfo> columns{{u"OrderID", 4, u"INTEGER", designer::value_type::kInt32s},
                                          {u"CustomerID", 12, u"TEXT", designer::value_type::kString}};
    designer::inhouse::InHouseReport lines(designer::Generation::V11);
    lines.DatabaseImpl().TableListImpl().Restore(u"Order Details", std::nullopt, TableSource{}, columns);
    designer::inhouse::SaveReportFile(lines, ctx.outputFolder + u"rptLines.rpt");
    main.DatabaseImpl().TableListImpl().Restore(u"Orders", std::nullopt, TableSource{}, columns);
  }
  designer::inhouse::InHouseSection& Detail() {
    auto& list = main.SectionListImpl();
    return list.Section(list.IndexOf(u"D"));
  }
  designer::inhouse::InHouseReport main;
};

// The first and third objects use the same file and the same link field. That covers the case
// where a link made for one object could be missing from, or tied to, another object with an equal
// report.
TEST_F(InHouseSubreportLinkTest, EveryObjectShowingTheSameReportGetsItsLink) {
  const char* masters[] = {"CustomerID", "OrderID", "CustomerID"};
  for (const char* master : masters) {
    CreateCrSubReport(ctx,
                      Props({{"Name", "subLines"}, {"SourceObject", "Report.rptLines"},
                             {"LinkMasterFields", master}, {"LinkChildFields", master}}),
                      &main, &Detail());
  }
  ASSERT_EQ(Detail().ObjectCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Casting to a reference throws when the object is of another kind, which fails the test
    // instead of reading through a null pointer.
    auto& sub = dynamic_cast<const designer::inhouse::InHouseSubreportObject&>(Detail().Object(i));
    ASSERT_EQ(sub.LinkList().Count(), 1u) << "subreport " << i;
    const designer::inhouse::SubreportLink& link = sub.LinkList().Link(0);
    EXPECT_EQ(link.mainField->Name(), T(masters[i]));
    EXPECT_EQ(link.subreportField->ReferenceText(), u"{Order Details." + T(masters[i]) + u"}");
    // Compares addresses, not names: a field of another object's embedded copy would have the same
    // reference text and pass the check above.
    EXPECT_EQ(&link.subreportField->OwnerTable().Owner(), &sub.Embedded());
  }
  // The saved file carries each link.
  std::string text;
  designer::inhouse::AppendReportFileText(main, text);
  const auto saved = nlohmann::json::parse(text);
  // Index 2 has to be the place of section D, where the objects were created; the count of 3
  // confirms it before they are read.
  const auto& objects = saved["report"]["sections"][2]["objects"];
  ASSERT_EQ(objects.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(objects[i]["links"].size(), 1u) << "subreport " << i;
    EXPECT_EQ(objects[i]["links"][0]["subreportField"]["field"], masters[i]);
  }
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace velmora
