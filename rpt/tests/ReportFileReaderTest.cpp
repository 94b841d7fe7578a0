// The report model read from a report file's JSON: names resolved to
// positions, sections told by kind, subreports embedded, and damaged files
// refused with what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "rpt/ReportFileError.h"
#include "rpt/ReportFileReader.h"

namespace velmora::rpt {
namespace {

using json = nlohmann::ordered_json;

// The keys shared by the four objects of the sample. backColor is null, which must read as no
// colour, while borderColor holds a value. The bottom line style, 2, differs from the other sides,
// so a mix-up with another side shows.
json objectJson(const char* kind, const char* name, int left) {
  return json{{"kind", kind},      {"name", name},        {"left", left},
              {"top", 10},         {"width", 900},        {"height", 240},
              {"suppress", false}, {"lineStyles", {{"left", 0}, {"right", 1}, {"top", 0}, {"bottom", 2}}},
              {"dropShadow", false}, {"backColor", nullptr}, {"borderColor", 255}};
}

// Works on its own copy of the object. Padding, format, decimalPlaces, runningSum and
// hideDuplicates are not set here, so an object that does not add them itself shows the reader's
// defaults.
json textLook(json o) {
  o["textColor"] = 0;
  o["font"] = {{"name", "Arial"}, {"size", 9.5}, {"weight", 700}, {"italic", false}, {"underline", true},
               {"charset", 0}};
  o["horAlignment"] = 3;
  return o;
}

json sectionJson(const char* name, json objects = json::array()) {
  return {{"name", name},           {"height", 280},          {"backColor", nullptr},
          {"suppress", false},      {"newPageBefore", false}, {"newPageAfter", false},
          {"keepTogether", false},  {"objects", std::move(objects)}};
}

// With a null alias the table goes by its own name, as Orders does in the sample. The pointer is
// tested first because a JSON string cannot be built from a null pointer.
json tableJson(const char* name, const char* alias, std::vector<const char*> fields) {
  json list = json::array();
  for (const char* f : fields) list.push_back({{"name", f}, {"valueType", 5}, {"odbcType", 4}, {"typeName", "INTEGER"}});
  return {{"name", name},
          {"alias", alias ? json(alias) : json(nullptr)},
          {"driverName", "crdb_odbc.dll"},
          {"dataSource", "Northwind"},
          {"userId", ""},
          {"fields", std::move(list)}};
}

// The order here fixes the positions the tests expect: Orders is table 0 with OrderID 0 and
// CustomerID 1, Order Details is table 1 with OrderID 0 and Quantity 1. The link says od and
// orderid and the sort field formula1, so they resolve only if case is ignored. sections must fit
// groups: one group needs one GH and one GF.
json reportJson(json sections, json groups = json::array()) {
  return {{"generation", "11"},
          {"title", "Orders"},
          {"paperOrientation", 2},
          {"margins", {{"left", 1440}, {"top", 720}, {"right", 360}, {"bottom", 0}}},
          {"formulaSyntax", 0},
          {"recordSelectionFormula", "{OD.Quantity} > 1"},
          {"database",
           {{"tables", {tableJson("Orders", nullptr, {"OrderID", "CustomerID"}),
                        tableJson("Order Details", "OD", {"OrderID", "Quantity"})}},
            {"links",
             {{{"fromTable", "Orders"}, {"fromField", "OrderID"}, {"toTable", "od"}, {"toField", "orderid"},
               {"joinType", 5}, {"lookupType", 3}, {"partialMatch", 0}, {"indexInUse", 0}}}}}},
          {"formulas", {{{"name", "Formula1"}, {"text", "formula={OD.Quantity}*2"}}}},
          {"sqlExpressions", json::array()},
          {"groups", std::move(groups)},
          {"sortFields", {{{"field", {{"kind", "formula"}, {"name", "formula1"}}}, {"direction", 1}}}},
          {"sections", std::move(sections)}};
}

// Version 2 has to stay readable although kFormatVersion is higher: the NewerVersion case expects
// 4 for kFormatVersion + 1, which makes it 3. Raising the constant means changing that message
// too.
json fileJson(json report) { return {{"format", "Velmora Report"}, {"version", 2}, {"report", std::move(report)}}; }

// The sections of a report with one group, the details holding a field, a
// text, a box and a subreport linked on OrderID.
json sampleFile() {
  json field = textLook(objectJson("field", "txtQuantity", 100));
  field["field"] = {{"kind", "database"}, {"table", "OD"}, {"field", "Quantity"}};
  field["format"] = "#,##0.00 \u20ac;-#,##0.00 \u20ac ";
  field["decimalPlaces"] = 3;
  field["runningSum"] = 1;
  field["hideDuplicates"] = 1;
  json text = textLook(objectJson("text", "lblNote", 1100));
  text["text"] = "Note";
  text["topPadding"] = 22;
  json box = objectJson("box", "boxFrame", 0);
  box["lineColor"] = nullptr;
  box["lineStyle"] = 1;
  box["lineThickness"] = 20;
  box["fillColor"] = 12632256;
  json sub = objectJson("subreport", "subLines", 2100);
  sub["subreportName"] = "rptLines";
  sub["canGrow"] = true;
  // The embedded report has no groups, so it has just the five sections of SectionNamesFor(0).
  sub["report"] = reportJson(json::array({sectionJson("RH"), sectionJson("PH"), sectionJson("D"), sectionJson("PF"),
                                          sectionJson("RF")}));
  // mainField names a field of the main report and subreportField one of the embedded report, so
  // each is resolved against a different report's tables.
  sub["links"] = {{{"mainField", {{"kind", "database"}, {"table", "Orders"}, {"field", "OrderID"}}},
                   {"subreportField", {{"kind", "database"}, {"table", "OD"}, {"field", "OrderID"}}}}};
  // The outermost braces make an array. nlohmann json turns a brace list of pairs that begin with
  // a string into an object, so this is an array holding one group object.
  json groups = {{{"level", 1}, {"field", {{"kind", "database"}, {"table", "Orders"}, {"field", "CustomerID"}}},
                  {"condition", 14}, {"direction", 0}}};
  // Tests reach the parts by index: the details are sections[3], and field, text, box and
  // subreport are its objects 0 to 3. Reordering either list breaks them.
  return fileJson(reportJson(json::array({sectionJson("RH"), sectionJson("PH"), sectionJson("GH"),
                                          sectionJson("D", {field, text, box, sub}), sectionJson("GF"),
                                          sectionJson("PF"), sectionJson("RF")}),
                             groups));
}

TEST(ReportFileReader, ResolvesNamesToPositionsIgnoringCase) {
  const auto report = ReportFromFileJson(sampleFile());
  // ASSERT rather than EXPECT, because it ends the test on a wrong count before the lines below
  // index past the end of the vector.
  ASSERT_EQ(report->tables.size(), 2u);
  EXPECT_EQ(report->tables[1].Name(), u"OD");
  EXPECT_EQ(report->tables[1].location, u"Order Details");
  ASSERT_EQ(report->links.size(), 1u);
  EXPECT_EQ(report->links[0].from, (FieldRef{FieldRef::Kind::Database, 0, 0}));
  EXPECT_EQ(report->links[0].to, (FieldRef{FieldRef::Kind::Database, 1, 0}));
  EXPECT_EQ(report->links[0].joinType, 5);
  ASSERT_EQ(report->sortFields.size(), 1u);
  EXPECT_EQ(report->sortFields[0].field, (FieldRef{FieldRef::Kind::Formula, 0, 0}));
  EXPECT_EQ(report->FieldName(report->sortFields[0].field), u"Formula1");
  EXPECT_FALSE(report->sortFields[0].beforeGroup) << "a file without the key sorts after every group";
  ASSERT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(report->FieldName(report->groups[0].field), u"CustomerID");
  EXPECT_EQ(report->settings.leftMargin, 1440);
  EXPECT_EQ(report->settings.selectionFormula, u"{OD.Quantity} > 1");
}

TEST(ReportFileReader, ReadsWhichGroupASortFieldSortsAheadOf) {
  json file = sampleFile();
  // Group positions count from 0. The sample has one group, so 0 is the only position accepted,
  // and a damage case checks that 1 is refused.
  file["report"]["sortFields"][0]["beforeGroup"] = 0;
  const auto report = ReportFromFileJson(file);
  ASSERT_EQ(report->sortFields.size(), 1u);
  EXPECT_EQ(report->sortFields[0].beforeGroup, std::optional<std::size_t>(0));
}

TEST(ReportFileReader, GivesEverySectionItsKindAndEveryObjectItsSettings) {
  const auto report = ReportFromFileJson(sampleFile());
  ASSERT_EQ(report->sections.size(), 7u);
  EXPECT_EQ(report->sections[2].kind, SectionKind::GroupHeader);
  EXPECT_EQ(report->sections[2].groupLevel, 1);
  EXPECT_EQ(report->sections[4].kind, SectionKind::GroupFooter);
  const Section& details = report->sections[3];
  EXPECT_EQ(details.kind, SectionKind::Details);
  ASSERT_EQ(details.objects.size(), 4u);
  const Object& field = details.objects[0];
  EXPECT_EQ(field.kind, ObjectKind::Field);
  // OD is the second table and Quantity its second field, hence 1 and 1.
  EXPECT_EQ(field.field, (FieldRef{FieldRef::Kind::Database, 1, 1}));
  EXPECT_EQ(field.common.lineStyles[kBottomSide], 2);
  EXPECT_EQ(field.common.borderColor, 255);
  EXPECT_FALSE(field.common.backColor.has_value());
  EXPECT_DOUBLE_EQ(field.look.font.Size(), 9.5);
  // Follows from the weight of 700 in textLook; the file has no key for bold.
  EXPECT_TRUE(field.look.font.Bold());
  EXPECT_EQ(field.look.horAlignment, 3);
  EXPECT_EQ(details.objects[1].text, u"Note");
  // A text setting the file leaves out keeps its default.
  EXPECT_EQ(details.objects[1].look.topPadding, 22);
  EXPECT_EQ(details.objects[1].look.leftPadding, 0);
  EXPECT_EQ(field.look.topPadding, 0);
  // The display format as written, its blanks kept; none and Auto when left out.
  EXPECT_EQ(field.look.format, u"#,##0.00 \u20ac;-#,##0.00 \u20ac ");
  EXPECT_EQ(field.look.decimalPlaces, 3);
  EXPECT_EQ(details.objects[1].look.format, u"");
  EXPECT_EQ(details.objects[1].look.decimalPlaces, kAutoDecimalPlaces);
  EXPECT_EQ(field.look.runningSum, 1);
  EXPECT_EQ(field.look.hideDuplicates, 1);
  EXPECT_EQ(details.objects[1].look.runningSum, 0);
  EXPECT_EQ(details.objects[2].kind, ObjectKind::Box);
  EXPECT_EQ(details.objects[2].line.fillColor, 12632256);
  EXPECT_EQ(details.objects[2].line.thickness, 20);
  const Object& sub = details.objects[3];
  ASSERT_EQ(sub.kind, ObjectKind::Subreport);
  ASSERT_NE(sub.embedded, nullptr);
  EXPECT_EQ(sub.embedded->sections.size(), 5u);
  EXPECT_TRUE(sub.canGrow);
  ASSERT_EQ(sub.links.size(), 1u);
  EXPECT_EQ(sub.links[0].mainField, (FieldRef{FieldRef::Kind::Database, 0, 0}));
  // Asked of the embedded report, because the position counts within its tables and not the main
  // report's.
  EXPECT_EQ(sub.embedded->FieldName(sub.links[0].subreportField), u"OrderID");
}

// name becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
// or underscores. apply edits a complete sample in place, and message must equal the error's whole
// description.
struct Damage {
  const char* name;
  std::function<void(json&)> apply;
  const char16_t* message;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedFiles : public ::testing::TestWithParam<Damage> {};

// The sample is built anew for each case, so one damage cannot affect another. FAIL covers a
// reader that throws nothing; an exception of another type passes the catch and is reported by
// GoogleTest as a failure.
TEST_P(DamagedFiles, AreRefusedSayingWhatIsWrong) {
  json file = sampleFile();
  GetParam().apply(file);
  try {
    ReportFromFileJson(file);
    FAIL() << "no error";
  } catch (const ReportFileError& e) {
    EXPECT_EQ(e.description(), GetParam().message);
    EXPECT_EQ(e.number(), rpt_errnum::kMalformed);
  }
}

// Returns a reference into file, so edits through it damage the file itself. Paths must be spelled
// exactly: nlohmann's non-const operator[] adds a null under a missing key instead of failing.
json& details(json& file) { return file["report"]["sections"][3]; }

// Several cases differ only in which check they reach. Emptying groups leaves seven sections where
// five belong, while renaming GH to GF keeps the count and breaks the order. beforeGroup 0 is
// valid in the main report but refused in the embedded one, which has no groups. HugeNumber uses
// 2^32, which cut to 32 bits would pass as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    ::testing::Values(
        Damage{"WrongFormat", [](json& f) { f["format"] = "Other"; }, u"the format name is not \"Velmora Report\""},
        Damage{"NewerVersion", [](json& f) { f["version"] = kFormatVersion + 1; },
               u"format version 4 is newer than this program reads"},
        Damage{"MissingTitle", [](json& f) { f["report"].erase("title"); }, u"\"title\" is missing"},
        Damage{"TextWhereNumber", [](json& f) { f["report"]["paperOrientation"] = "2"; },
               u"\"paperOrientation\" is missing or not a whole number"},
        Damage{"HugeNumber", [](json& f) { f["report"]["margins"]["left"] = 4294967296LL; },
               u"\"left\" is missing or not a whole number in range"},
        Damage{"UnknownTable", [](json& f) { details(f)["objects"][0]["field"]["table"] = "Nope"; },
               u"no table named \"Nope\""},
        Damage{"UnknownField", [](json& f) { details(f)["objects"][0]["field"]["field"] = "Nope"; },
               u"table \"OD\" has no field \"Nope\""},
        Damage{"SectionsWithoutTheGroup", [](json& f) { f["report"]["groups"] = json::array(); },
               u"the sections do not match the report's groups"},
        Damage{"SortAheadOfAGroupThatIsNotThere", [](json& f) { f["report"]["sortFields"][0]["beforeGroup"] = 1; },
               u"\"beforeGroup\" is missing or not a whole number in range"},
        Damage{"SortAheadOfAGroupInAReportWithout",
               [](json& f) { details(f)["objects"][3]["report"]["sortFields"][0]["beforeGroup"] = 0; },
               u"\"beforeGroup\" is missing or not a whole number in range"},
        Damage{"SectionOutOfPlace", [](json& f) { f["report"]["sections"][2]["name"] = "GF"; },
               u"section \"GF\" found where \"GH\" belongs"},
        Damage{"UnknownKind", [](json& f) { details(f)["objects"][1]["kind"] = "chart"; },
               u"unknown object kind \"chart\""},
        Damage{"LinkOnAFormula",
               [](json& f) {
                 // Formula1 exists in the report, so the refusal comes from the kind of field and
                 // not from a name that cannot be resolved.
                 details(f)["objects"][3]["links"][0]["mainField"] = {{"kind", "formula"}, {"name", "Formula1"}};
               },
               u"a subreport link joins database fields only"},
        Damage{"NegativePadding", [](json& f) { details(f)["objects"][1]["topPadding"] = -1; },
               u"\"topPadding\" is missing or not a whole number in range"},
        Damage{"DecimalPlacesOutOfRange", [](json& f) { details(f)["objects"][0]["decimalPlaces"] = 256; },
               u"\"decimalPlaces\" is missing or not a whole number in range"},
        Damage{"FormatNotAText", [](json& f) { details(f)["objects"][0]["format"] = 2; },
               u"\"format\" is missing or not a text"},
        Damage{"FormatTooLong", [](json& f) { details(f)["objects"][0]["format"] = std::string(1025, '0'); },
               u"\"format\" is missing or not a text of at most 1024 characters"},
        Damage{"UnknownRunningSum", [](json& f) { details(f)["objects"][1]["runningSum"] = 3; },
               u"\"runningSum\" is missing or not a whole number in range"},
        Damage{"ObjectPastTheLargestPosition",
               [](json& f) {
                 // Each number fits a 32-bit int by itself, but the right edge does not:
                 // 2147483000 + 1000 = 2147484000, above 2147483647.
                 details(f)["objects"][2]["left"] = 2147483000;
                 details(f)["objects"][2]["width"] = 1000;
               },
               u"an object reaches past the largest position"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ReportFileReader, RefusesSubreportsNestedTooDeep) {
  json inner = sampleFile()["report"];
  // The sample's report already embeds one subreport and each pass wraps another report around it,
  // so the result has kDeepestSubreport + 1 levels below the main report: a limit of 2 would give
  // 3.
  for (int depth = 0; depth < kDeepestSubreport; ++depth) {
    json outer = sampleFile()["report"];
    // Object 3 keeps its links, which still resolve because the report put in has the same tables
    // as the one it replaces.
    outer["sections"][3]["objects"][3]["report"] = inner;
    inner = outer;
  }
  try {
    ReportFromFileJson(fileJson(inner));
    FAIL() << "no error";
  } catch (const ReportFileError& e) {
    EXPECT_EQ(e.description(), u"subreports are nested too deep");
  }
}

}  // namespace
}  // namespace velmora::rpt
