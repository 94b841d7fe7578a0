// Runs of reports against the sales database, checked against figures the
// tests compute with their own SQL.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "designer/inhouse/ReportFile.h"
#include "engine/EngineError.h"
#include "engine/ReportProgram.h"
#include "engine/ValueFormat.h"
#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

using designer::inhouse::InHouseReport;

// A value that holds no number becomes NaN. No comparison with NaN holds, so EXPECT_NEAR fails and
// the mismatch is reported as a test failure.
double number(const Value& v) {
  auto n = NumberOf(v);
  return n ? *n : std::nan("");
}

// "<null>" for Null, else the number as SQLite would print it, compared with a tolerance.
void expectSame(const Value& engine, const std::string& sql, const std::string& what) {
  // QueryRows writes "<null>" for SQL NULL. This case has to be taken out before std::stod, which
  // throws on text that does not start with a number.
  if (sql == "<null>") {
    EXPECT_TRUE(engine.isNull()) << what;
    return;
  }
  // The tolerance leaves room for sums of decimals that were added in a different order or kept in
  // a different number type.
  EXPECT_NEAR(number(engine), std::stod(sql), 1e-6) << what;
}

// The SQL gives five groups: the null region first, as SQLite sorts NULL before text, then East,
// North, South and West. Engine groups are matched to SQL rows by position, so a wrong group order
// shows up as wrong figures.
TEST(EngineTotals, GroupsCountsAndSumsMatchIndependentSql) {
  ReportBuilder b;
  auto& sales = b.Attach("Sales");
  b.report->SortFields().Add(b.FieldOf(sales, "id"), designer::kAscending);
  b.report->AddGroup(1, b.FieldOf(sales, "region"), 14, designer::kAscending);
  b.ShowField("GH", "ghRegion", b.FieldOf(sales, "region"));
  b.ShowFormula("GH", "ghCount", "Count({Sales.id})");  // needs the records ahead
  b.ShowField("D", "dId", b.FieldOf(sales, "id"));
  b.ShowFormula("D", "dGroupSum", "Sum({Sales.amount})");
  b.ShowFormula("GF", "gfSum", "Sum({Sales.amount})");
  // A count over a field leaves out nulls. North has 11 sales by Count({Sales.id}) but 10 by this
  // formula, because sale 28 has no amount, and the average below must divide by 10 as SQLite's
  // AVG does.
  b.ShowFormula("GF", "gfCount", "Count({Sales.amount})");
  b.ShowFormula("GF", "gfAvg", "Avg({Sales.amount})");
  b.ShowFormula("GF", "gfMax", "Max({Sales.qty})");
  b.ShowFormula("RF", "rfSum", "Sum({Sales.amount})");
  b.ShowFormula("RF", "rfRecords", "Count(*)");
  b.ShowFormula("RH", "rhSum", "Sum({Sales.amount})");
  b.ShowFormula("PH", "phSum", "Sum({Sales.amount})");
  KeepingSink run = RunKeeping(b.Report());

  const auto expected = QueryRows(SalesDatabase::Get().path(),
                                  "SELECT COUNT(id), SUM(amount), COUNT(amount), AVG(amount), MAX(qty) "
                                  "FROM Sales GROUP BY region ORDER BY region");
  const auto headers = run.named("GH");
  const auto footers = run.named("GF");
  // These stop the test instead of letting it go on, since the loop indexes both lists by the
  // number of SQL rows.
  ASSERT_EQ(headers.size(), expected.size());
  ASSERT_EQ(footers.size(), expected.size());
  for (std::size_t g = 0; g < expected.size(); ++g) {
    const std::string at = "group " + std::to_string(g + 1);
    expectSame(headers[g]->values.at("ghCount"), expected[g][0], at + " header count");
    expectSame(footers[g]->values.at("gfSum"), expected[g][1], at + " sum");
    expectSame(footers[g]->values.at("gfCount"), expected[g][2], at + " count");
    expectSame(footers[g]->values.at("gfAvg"), expected[g][3], at + " avg");
    expectSame(footers[g]->values.at("gfMax"), expected[g][4], at + " max");
  }
  // Details: one per record; a total in the details covers the record's group.
  const auto details = run.named("D");
  ASSERT_EQ(details.size(), 48u);
  // This index runs on across the groups: the null region owns details 1 to 4, East's 11 records
  // details 5 to 15. Each detail must show its group's full sum, not a running one, so the first
  // record already needs the later ones.
  std::size_t d = 0;
  for (std::size_t g = 0; g < expected.size(); ++g)
    for (int k = 0; k < std::stoi(expected[g][0]); ++k, ++d)
      expectSame(details[d]->values.at("dGroupSum"), expected[g][1], "detail " + std::to_string(d + 1));
  const auto total = QueryRows(SalesDatabase::Get().path(), "SELECT SUM(amount), COUNT(*) FROM Sales");
  expectSame(run.named("RF")[0]->values.at("rfSum"), total[0][0], "report sum");
  expectSame(run.named("RF")[0]->values.at("rfRecords"), total[0][1], "report records");
  expectSame(run.named("RH")[0]->values.at("rhSum"), total[0][0], "report header sum");
  // A total in the page header is #Error, with one warning.
  EXPECT_EQ(run.named("PH")[0]->texts.at("phSum"), "#Error");
  // The count is asserted first because the next line reads the warning at index 0.
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("page header"), std::string::npos) << run.warnings[0];
}

// A sale's month repeats every 12 ids and its day every 28, so a date could come back only after
// 84 ids. The 48 sales therefore make 48 groups of one record, starting with 2024-12-24 from sale
// 23.
TEST(EngineTotals, DateGroupsBreakOnEachDay) {
  ReportBuilder b;
  auto& sales = b.Attach("Sales");
  b.report->AddGroup(1, b.FieldOf(sales, "sold"), 0, designer::kDescending);
  b.ShowField("GH", "day", b.FieldOf(sales, "sold"));
  b.ShowFormula("GF", "n", "Count(*)");
  KeepingSink run = RunKeeping(b.Report());
  const auto expected = QueryRows(SalesDatabase::Get().path(),
                                  "SELECT sold, COUNT(*) FROM Sales GROUP BY sold ORDER BY sold DESC");
  const auto headers = run.named("GH");
  const auto footers = run.named("GF");
  ASSERT_EQ(headers.size(), expected.size());
  for (std::size_t g = 0; g < expected.size(); ++g) {
    // The displayed text is compared with the date text SQLite stores, so the default date format
    // is checked along with the order.
    EXPECT_EQ(headers[g]->texts.at("day"), expected[g][0]);
    expectSame(footers[g]->values.at("n"), expected[g][1], expected[g][0]);
  }
}

// Region and year both follow from the sale's id, so East and North hold 2023 alone and South and
// West 2024 alone. The null region has both years (sales 11 and 33 in 2024, 22 and 44 in 2023) and
// is where the descending inner order shows. That makes six inner groups.
TEST(EngineTotals, GroupOnAFormulaSortsWithinTheOuterGroup) {
  ReportBuilder b;
  auto& sales = b.Attach("Sales");
  auto& year = b.report->Formulas().Add(u"SoldYear", u"formula=Year({Sales.sold})");
  b.report->AddGroup(1, b.FieldOf(sales, "region"), 14, designer::kAscending);
  b.report->AddGroup(2, year, 14, designer::kDescending);
  b.ShowField("GH2", "year", year);
  b.ShowFormula("GF2", "n", "Count(*)");
  b.ShowFormula("GF2", "sum", "Sum({Sales.amount})");
  KeepingSink run = RunKeeping(b.Report());
  // The cast turns the year into a plain integer that matches the displayed text, and the 1 in
  // ORDER BY means the first result column.
  const auto expected = QueryRows(SalesDatabase::Get().path(),
                                  "SELECT CAST(strftime('%Y', sold) AS INTEGER), COUNT(*), SUM(amount) FROM Sales "
                                  "GROUP BY region, strftime('%Y', sold) ORDER BY region, 1 DESC");
  const auto headers = run.named("GH2");
  const auto footers = run.named("GF2");
  ASSERT_EQ(headers.size(), expected.size());
  for (std::size_t g = 0; g < expected.size(); ++g) {
    EXPECT_EQ(headers[g]->texts.at("year"), expected[g][0]) << g;
    expectSame(footers[g]->values.at("n"), expected[g][1], "count");
    expectSame(footers[g]->values.at("sum"), expected[g][2], "sum");
  }
}

// A sort field placed before the group orders the groups, and a change in
// it starts a new group, as Access does for a sort-only level above a
// grouping level. A formula key: the records are sorted after reading.
TEST(EngineTotals, ASortFieldBeforeTheGroupOrdersAndBreaksTheGroups) {
  ReportBuilder b;
  auto& sales = b.Attach("Sales");
  auto& month = b.report->Formulas().Add(u"SoldMonth", u"formula=Month({Sales.sold})");
  b.report->AddGroup(1, b.FieldOf(sales, "region"), 14, designer::kAscending);
  b.report->SortFields().Add(b.FieldOf(sales, "id"), designer::kDescending);
  // Though added last, this key goes in at position 0, ahead of the region group, while the id
  // sort above stays inside the groups. Month 12 has sales 11, 23, 35 and 47; sale 11 has no
  // region, so the month gives a null group with 11 and then West with 47, 35, 23.
  b.report->SortFields().AddBeforeGroup(month, designer::kDescending, 0);
  b.ShowField("GH", "region", b.FieldOf(sales, "region"));
  b.ShowField("GH", "month", month);
  b.ShowField("D", "id", b.FieldOf(sales, "id"));
  b.ShowFormula("GF", "n", "Count(*)");
  b.ShowFormula("GF", "sum", "Sum({Sales.amount})");
  KeepingSink run = RunKeeping(b.Report());
  // The cast drops the leading zero of strftime's month, so "02" becomes "2" as the report shows
  // it. The inner SELECT hands the ids to group_concat largest first.
  const auto expected = QueryRows(SalesDatabase::Get().path(),
                                  "SELECT CAST(strftime('%m', sold) AS INTEGER) AS m, region, COUNT(*), SUM(amount), "
                                  "group_concat(id) FROM (SELECT * FROM Sales ORDER BY id DESC) "
                                  "GROUP BY m, region ORDER BY m DESC, region");
  const auto headers = run.named("GH");
  const auto footers = run.named("GF");
  ASSERT_EQ(headers.size(), expected.size());
  ASSERT_EQ(footers.size(), expected.size());
  // All details are joined into one list, so a record in the wrong group or in the wrong order
  // within its group changes the text.
  std::string details;
  for (const SeenSection* d : run.named("D")) details += (details.empty() ? "" : ",") + d->texts.at("id");
  std::string expectedDetails;
  for (std::size_t g = 0; g < expected.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_EQ(headers[g]->texts.at("month"), expected[g][0]);
    // A null region is displayed as empty text, while QueryRows reports it as "<null>".
    EXPECT_EQ(headers[g]->texts.at("region"), expected[g][1] == "<null>" ? "" : expected[g][1]);
    expectSame(footers[g]->values.at("n"), expected[g][2], "count");
    expectSame(footers[g]->values.at("sum"), expected[g][3], "sum");
    expectedDetails += (expectedDetails.empty() ? "" : ",") + expected[g][4];
  }
  // Inside each group the sort field after the groups orders the records.
  EXPECT_EQ(details, expectedDetails);
}

// One selection written twice, as a report formula and as SQL. The two must pick the same rows,
// nulls included, or the comparison means nothing.
struct SelectionCase {
  const char* name;  // the case's name in the test's name
  const char* formula;
  const char* sqlWhere;  // the same selection in SQLite's SQL
};
// The case as test listings show its parameter.
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.formula; }

class EngineSelection : public ::testing::TestWithParam<SelectionCase> {};

// The same report runs twice, once with the selection allowed into the SQL and once with it tested
// on each record, and both id lists must equal SQLite's. Null handling is part of this: sale 7 has
// no amount, so "amount > 100" must leave it out on both paths.
TEST_P(EngineSelection, PushedDownAndPerRecordSelectTheSameRecords) {
  ReportBuilder b;
  auto& sales = b.Attach("Sales");
  b.report->SortFields().Add(b.FieldOf(sales, "id"), designer::kAscending);
  b.ShowField("D", "id", b.FieldOf(sales, "id"));
  b.report->SetRecordSelectionFormula(fromUtf8(GetParam().formula));
  auto ids = [](const KeepingSink& run) {
    std::vector<std::string> out;
    for (const auto* d : run.named("D")) out.push_back(d->texts.at("id"));
    return out;
  };
  const KeepingSink pushed = RunKeeping(b.Report(), true);
  const KeepingSink perRecord = RunKeeping(b.Report(), false);
  const auto expected = QueryColumn(SalesDatabase::Get().path(),
                                    std::string("SELECT id FROM Sales WHERE ") + GetParam().sqlWhere + " ORDER BY id");
  // Without this check a condition that matches nothing would let three empty lists agree and
  // prove nothing.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(ids(pushed), expected);
  EXPECT_EQ(ids(perRecord), expected);
  EXPECT_TRUE(pushed.warnings.empty());
  EXPECT_TRUE(perRecord.warnings.empty());
}

// The AndWithText formula says 'north' where the data has 'North': report text comparison ignores
// case, but SQLite's = does not, so the SQL uses the stored spelling. In Negation, -amount < -300
// is the same as amount > 300, and 2 > qty the same as qty < 2.
const SelectionCase kSelections[] = {
    {"Comparison", "{Sales.amount} > 100", "amount > 100"},
    {"AndWithText", "{Sales.amount} > 100 And {Sales.region} = 'north'", "amount > 100 AND region = 'North'"},
    {"NotOrIsNull", "Not ({Sales.qty} <= 3) Or IsNull({Sales.amount})", "NOT (qty <= 3) OR amount IS NULL"},
    {"IsNullOrDecimal", "{Sales.region} Is Null Or {Sales.amount} >= 250.5", "region IS NULL OR amount >= 250.5"},
    {"YearFunction", "Year({Sales.sold}) = 2024 And {Sales.qty} <> 5",
     "strftime('%Y', sold) = '2024' AND qty <> 5"},
    {"Negation", "-{Sales.amount} < -300 Or 2 > {Sales.qty}", "amount > 300 OR qty < 2"},
    {"NotIsNullAndNot", "Not IsNull({Sales.amount}) And Not ({Sales.amount} > 50)",
     "amount IS NOT NULL AND NOT amount > 50"},
};
// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Formulas, EngineSelection, ::testing::ValuesIn(kSelections),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

// Saves a report with a Lines subreport linked on the sale, returns the main report file.
std::filesystem::path saveInvoiceLike(const std::filesystem::path& folder, const char* mainName) {
  // The subreport is built and saved first because the main report takes it in from its file. Each
  // call writes SaleLines.rpt again in the same folder; the main report gets its own name from the
  // caller.
  ReportBuilder sub;
  auto& lines = sub.Attach("Lines");
  sub.report->SortFields().Add(sub.FieldOf(lines, "id"), designer::kAscending);
  sub.ShowField("D", "item", sub.FieldOf(lines, "item"));
  sub.ShowFormula("RF", "lineCount", "Count(*)");
  const auto subPath = folder / "SaleLines.rpt";
  sub.report->Save(fromUtf8(subPath.string()), designer::kSaveOptionCurrentFormat);

  ReportBuilder main;
  auto& sales = main.Attach("Sales");
  main.report->SortFields().Add(main.FieldOf(sales, "id"), designer::kAscending);
  main.ShowField("D", "id", main.FieldOf(sales, "id"));
  auto& object = main.report->Sections().Item(u"D").AddSubreportObject(fromUtf8(subPath.string()), 0, 300);
  object.SetName(u"subLines");
  // The subreport is opened by its file name without the extension. The link needs the field
  // object of this embedded copy, not the one in the separate builder above.
  auto& embedded = main.report->OpenSubreport(u"SaleLines");
  auto& embeddedLines = embedded.Database().Tables().At(0);
  // The search must find sale_id, as the pointer is dereferenced right after the loop.
  designer::DatabaseField* saleId = nullptr;
  for (std::size_t i = 0; i < embeddedLines.FieldCount(); ++i)
    if (embeddedLines.FieldAt(i).Name() == u"sale_id") saleId = &embeddedLines.FieldAt(i);
  object.Links().Add(main.FieldOf(sales, "id"), *saleId);
  const auto mainPath = folder / mainName;
  main.report->Save(fromUtf8(mainPath.string()), designer::kSaveOptionCurrentFormat);
  return mainPath;
}

// A sale has id % 4 lines, so sale 7 must show "item 7-0" to "item 7-2" and sale 4 none. The loop
// depends on the order of the sections: a subreport's details belong to the last main detail seen
// before them.
TEST(EngineSubreport, ShowsExactlyItsMasterRecordsRows) {
  const auto path = saveInvoiceLike(SalesDatabase::Get().folder(), "SalesWithLines.rpt");
  auto report = LoadReport(fromUtf8(path.string()));
  KeepingSink run = RunKeeping(*report);
  EXPECT_TRUE(run.warnings.empty());
  // Walk the stream: each main detail is followed by its subreport's sections.
  std::string currentId;
  std::map<std::string, std::vector<std::string>> items;
  for (const auto& s : run.sections) {
    if (s.depth == 0 && toUtf8(s.name) == "D") currentId = s.texts.at("id");
    if (s.depth == 1 && toUtf8(s.name) == "D") items[currentId].push_back(s.texts.at("item"));
  }
  // One run for each sale, including the 12 sales that have no lines.
  EXPECT_EQ(run.subreportRuns, 48);
  for (int id = 1; id <= 48; ++id) {
    const auto expected = QueryColumn(SalesDatabase::Get().path(),
                                      "SELECT item FROM Lines WHERE sale_id = " + std::to_string(id) + " ORDER BY id");
    // For a sale without lines the map access creates an empty list, which equals the empty SQL
    // result.
    EXPECT_EQ(items[std::to_string(id)], expected) << "sale " << id;
  }
}

// Edits a saved report file's JSON.
void editReport(const std::filesystem::path& path, const std::function<void(nlohmann::json&)>& change) {
  std::ifstream in(path);
  nlohmann::json j = nlohmann::json::parse(in);
  // The file is closed before the same path is opened for writing. The temporary output stream
  // below closes at the end of its statement, so the file is complete when the function returns.
  in.close();
  change(j);
  std::ofstream(path) << j.dump(1);
}

// A missing link column does not stop the main report. All 48 main details appear, the 48
// subreport runs share one warning, and each run still produces its report footer although it has
// no rows.
TEST(EngineBadInput, SubreportLinkFieldMissingWarnsAndShowsNoRows) {
  const auto path = saveInvoiceLike(SalesDatabase::Get().folder(), "BrokenLink.rpt");
  editReport(path, [](nlohmann::json& j) {
    auto& section = j["report"]["sections"];
    for (auto& s : section)
      for (auto& o : s["objects"])
        if (o["kind"] == "subreport") {
          // The field and the link are renamed together, so the report agrees with itself and
          // loads. The mismatch is with the database, where the column is still sale_id.
          for (auto& f : o["report"]["database"]["tables"][0]["fields"])
            if (f["name"] == "sale_id") f["name"] = "sale_ref";
          o["links"][0]["subreportField"]["field"] = "sale_ref";
        }
  });
  auto report = LoadReport(fromUtf8(path.string()));
  KeepingSink run = RunKeeping(*report);
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("sale_ref"), std::string::npos) << run.warnings[0];
  EXPECT_EQ(run.named("D", 0).size(), 48u);
  EXPECT_TRUE(run.named("D", 1).empty());
  EXPECT_EQ(run.named("RF", 1).size(), 48u);
}

// Unlike a missing link column, a missing main table or a missing column that is shown ends the
// run with an EngineError. Both the error number and the name in its message are checked.
TEST(EngineBadInput, MissingTableOrColumnStopsTheRunNamingIt) {
  const auto path = saveInvoiceLike(SalesDatabase::Get().folder(), "Missing.rpt");
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
    std::int32_t number;
    const char* named;
  } cases[] = {
      {"table", [](nlohmann::json& j) {
         // The alias stays Sales, so the report's field references still resolve and the table
         // name is what fails.
         j["report"]["database"]["tables"][0]["alias"] = "Sales";
         j["report"]["database"]["tables"][0]["name"] = "Salez";
       },
       engine_errnum::kTableNotFound, "Salez"},
      {"column", [](nlohmann::json& j) {
         // Declaring the column is not enough, since a query takes just the columns in use. The
         // first object of the details is therefore pointed at it too.
         j["report"]["database"]["tables"][0]["fields"].push_back(
             {{"name", "ghost"}, {"valueType", 5}, {"odbcType", 4}, {"typeName", "INTEGER"}});
         for (auto& section : j["report"]["sections"])
           if (section["name"] == "D") section["objects"][0]["field"]["field"] = "ghost";
       },
       engine_errnum::kColumnNotFound, "ghost"},
  };
  for (const auto& c : cases) {
    // Each case starts from a new copy, so the edit of one does not carry over to the next.
    // Overwriting is needed because the second case finds the first one's file.
    std::filesystem::copy_file(path, path.parent_path() / "MissingCase.rpt",
                               std::filesystem::copy_options::overwrite_existing);
    const auto casePath = path.parent_path() / "MissingCase.rpt";
    editReport(casePath, c.change);
    auto report = LoadReport(fromUtf8(casePath.string()));
    try {
      RunKeeping(*report);
      // Reached when nothing was thrown; without it such a run would pass unnoticed. It does not
      // end the test, so the other case still runs.
      ADD_FAILURE() << c.what << ": the run did not fail";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.number(), c.number) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// A bad formula spoils its own object and not the run: all 48 details come out and the "fine"
// formula keeps its value. Three bad formulas give two warnings, since the two spellings of the
// unknown function count as one.
TEST(EngineBadInput, FormulaNamingAnUnknownFieldShowsErrorWithOneWarning) {
  ReportBuilder b;
  b.Attach("Sales");
  b.ShowFormula("D", "bad", "{Sales.nothing} + 1");
  b.ShowFormula("D", "unknownFunction", "Frobnicate({Sales.id})");
  b.ShowFormula("D", "unknownAgain", "frobnicate({Sales.id}) + 1");
  b.ShowFormula("D", "fine", "{Sales.id} * 2");
  KeepingSink run = RunKeeping(b.Report());
  const auto details = run.named("D");
  ASSERT_EQ(details.size(), 48u);
  EXPECT_EQ(details[0]->texts.at("bad"), "#Error");
  EXPECT_EQ(details[0]->texts.at("unknownFunction"), "#Error");
  EXPECT_NE(details[0]->texts.at("fine"), "#Error");
  ASSERT_EQ(run.warnings.size(), 2u);
  // Formula1 is the name ShowFormula gave to the first formula of this builder.
  EXPECT_NE(run.warnings[0].find("Formula1"), std::string::npos);
  EXPECT_NE(run.warnings[0].find("{Sales.nothing}"), std::string::npos) << run.warnings[0];
  // A function the language does not know warns once, by the name first
  // written, however many formulas call it.
  EXPECT_EQ(details[0]->texts.at("unknownAgain"), "#Error");
  // A result of 0 from this search means that the warning begins with the text.
  EXPECT_EQ(run.warnings[1].rfind("function Frobnicate: ", 0), 0u) << run.warnings[1];
}

TEST(EngineBadInput, CorruptReportFileIsRefusedByTheLoader) {
  const auto path = SalesDatabase::Get().folder() / "corrupt.rpt";
  // The text breaks off inside the report object, so the header fields can be read but the JSON is
  // not complete.
  std::ofstream(path) << "{\"format\": \"Velmora Report\", \"version\": 2, \"report\": {";
  try {
    LoadReport(fromUtf8(path.string()));
    ADD_FAILURE() << "a corrupt file loaded";
  } catch (const designer::DesignerError& e) {
    EXPECT_EQ(e.number(), designer::designer_errnum::kBadReportFile);
  }
}

// The run itself does not know the final page numbers. It gives out a provisional text, "Page 1 of
// 1", with a value that can be shown again for a given page and total, here 4 and 9.
TEST(EnginePages, PageNumbersAreSuppliedByThePageLayout) {
  ReportBuilder b;
  b.Attach("Sales");
  b.ShowFormula("PF", "page", "'Page ' & ToText(PageNumber, 0) & ' of ' & ToText(TotalPageCount, 0)");
  // KeepingSink notes just that an object depends on the page, so this test needs a sink that
  // keeps the value. The shared pointer holds it alive after the run has ended.
  struct Keep : RunSink {
    std::shared_ptr<const PageDependentValue> value;
    std::string shown;
    void BeginSection(const SectionInstance& s) override {
      for (const auto& o : s.objects)
        if (o.pageDependent) {
          value = o.pageDependent;
          shown = toUtf8(o.text);
        }
    }
  } sink;
  RunOptions options;
  RunReport(*designer::inhouse::ReportModelOf(b.Report()), options, sink);
  ASSERT_TRUE(sink.value);
  EXPECT_EQ(sink.shown, "Page 1 of 1");
  EXPECT_EQ(toUtf8(sink.value->Show({4, 9})), "Page 4 of 9");
}

}  // namespace
}  // namespace velmora::engine::test

namespace velmora::engine::test {
namespace {

// The SELECT a report gets: quoted identifiers, aliases, joins by link
// type, only the used columns, parameters for the selection, ORDER BY the
// groups and sorts.
TEST(EngineQuery, BuildsOneSelectFromTablesLinksGroupsAndSorts) {
  // The outer join types change the JOIN keyword, while the comparison types keep INNER JOIN and
  // change the operator.
  struct Case {
    int joinType;
    const char* join;
  } cases[] = {
      {designer::join_type::kEqual, "\"Sales\" AS \"Sales\" INNER JOIN \"Lines\" AS \"L\" ON \"Sales\".\"id\" = \"L\".\"sale_id\""},
      {designer::join_type::kLeftOuter, "\"Sales\" AS \"Sales\" LEFT JOIN \"Lines\" AS \"L\" ON \"Sales\".\"id\" = \"L\".\"sale_id\""},
      {designer::join_type::kRightOuter, "\"Sales\" AS \"Sales\" RIGHT JOIN \"Lines\" AS \"L\" ON \"Sales\".\"id\" = \"L\".\"sale_id\""},
      {designer::join_type::kGreaterOrEqual, "\"Sales\" AS \"Sales\" INNER JOIN \"Lines\" AS \"L\" ON \"Sales\".\"id\" >= \"L\".\"sale_id\""},
      {designer::join_type::kNotEqual, "\"Sales\" AS \"Sales\" INNER JOIN \"Lines\" AS \"L\" ON \"Sales\".\"id\" <> \"L\".\"sale_id\""},
  };
  for (const auto& c : cases) {
    ReportBuilder b;
    auto& sales = b.Attach("Sales");
    auto& lines = b.Attach("Lines");
    // The alias is set before the link, the sort and the selection, which refer to the table as L.
    lines.SetAlias(u"L");
    b.report->Database().Links().Add(sales, lines, u"{Sales.id}", u"{L.sale_id}", c.joinType, 3, 0, 0);
    b.report->AddGroup(1, b.FieldOf(sales, "region"), 14, designer::kDescending);
    b.report->SortFields().Add(b.FieldOf(lines, "item"), designer::kAscending);
    b.ShowField("D", "item", b.FieldOf(lines, "item"));
    // The two halves take different ways: the number comparison goes into the WHERE clause with 10
    // as a bound parameter, and the text comparison is left for the engine to test on each record.
    b.report->SetRecordSelectionFormula(u"{Sales.amount} > 10 And {L.item} <> 'x'");
    RunOptions options;
    ConnectionPool pool(options);
    const auto model = designer::inhouse::ReportModelOf(b.Report());
    // The report is compiled and not run, as the test looks at the SQL text and the parameters.
    auto program = CompileReport(*model, 0, pool, options);
    // ORDER BY refers to result columns by position: 2 is the group's region, 1 the sorted item.
    // The amount is selected because the formula uses it, while id and sale_id appear in the join
    // alone.
    EXPECT_EQ(toUtf8(program->sql),
              std::string("SELECT \"L\".\"item\", \"Sales\".\"region\", \"Sales\".\"amount\" FROM ") + c.join +
                  " WHERE \"Sales\".\"amount\" > ? ORDER BY 2 DESC, 1")
        << c.joinType;
    ASSERT_EQ(program->selectionParameters.size(), 1u);
    EXPECT_EQ(program->selectionParameters[0].number, 10);
    EXPECT_TRUE(program->residualSelection);  // the text comparison stays per record
  }
}

}  // namespace
}  // namespace velmora::engine::test
