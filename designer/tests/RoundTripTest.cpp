// Saving and loading report files: round trip, atomic replacement, the
// password left out, and damaged files refused.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "designer/inhouse/Application.h"
#include "rpt/ReportFileReader.h"
#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Binary mode keeps line ends as they are in the file, which the byte comparisons need. A file
// that cannot be opened comes back as an empty string and raises no error here.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tests below address parts of the full report by position, in the loaded report and in the
// file's JSON. Adding or reordering a table, section object, formula or sort field in
// BuildFullReport therefore means changing the indexes and JSON pointers of those tests too.
class RoundTripTest : public SampleReportTest {
 protected:
  // A report that uses every kind of setting once.
  void BuildFullReport(DesignerReport& r, const Text& password) {
    TableList& tables = r.Database().Tables();
    DatabaseTable& orders = tables.Add(u"Orders", kDriver, Dsn(), u"reporter", password);
    DatabaseTable& details = tables.Add(u"Order Details", kDriver, Dsn(), u"reporter", password);
    // The alias must be set before the links are added, because the first link names its field
    // through it: {Order_Details.OrderID}.
    details.SetAlias(u"Order_Details");
    DatabaseTable& customers = tables.Add(u"Customers", kDriver, Dsn(), u"reporter", password);
    r.Database().Links().Add(orders, details, u"{Orders.OrderID}", u"{Order_Details.OrderID}",
                             join_type::kLeftOuter, 3, 0, 0);
    // The numbers after the join type differ from each other so that a mix-up shows in the file: 3
    // is saved as lookupType, 1 as partialMatch and 2 as indexInUse.
    r.Database().Links().Add(orders, customers, u"{Orders.CustomerID}", u"{Customers.CustomerID}",
                             join_type::kEqual, 3, 1, 2);
    r.SetPaperOrientation(2);
    r.SetPaperSize(11906, 16838);
    r.SetLeftMargin(1440);
    r.SetTopMargin(720);
    r.SetRightMargin(1000);
    r.SetBottomMargin(0);
    r.SetReportTitle(u"Umsätze \u20ac \"quoted\"");
    FormulaField& year = r.Formulas().Add(u"Formula1", u"formula=Year({Orders.OrderDate})");
    r.Formulas().Add(u"Formula2", u"formula=\"Page \" & ToText(PageNumber,0)");
    SqlExpressionField& total = r.SqlExpressions().Add(u"Total", u"Sum(UnitPrice * Quantity)");
    // The groups come before any section is looked up, since GH is used below. With two groups the
    // report has nine sections: GH and GH2 at index 2 and 3, D at 4 and RF last, at 8.
    r.AddGroup(1, orders.FieldAt(1), 14, kAscending);
    r.AddGroup(2, year, 14, kDescending);
    r.SortFields().Add(orders.FieldAt(3), kDescending);
    r.SortFields().Add(total, kAscending);
    // This sort field is added last and stays third in the file, where it alone carries a
    // beforeGroup entry.
    r.SortFields().AddBeforeGroup(orders.FieldAt(0), kDescending, 1);
    r.SetFormulaSyntax(0);
    r.SetRecordSelectionFormula(u"{Orders.Freight} > 10");

    DesignerSection& gh = r.Sections().Item(u"GH");
    gh.SetHeight(400);
    gh.SetBackColor(12632256);
    gh.SetSuppress(true);
    gh.SetNewPageBefore(true);
    gh.SetNewPageAfter(true);
    gh.SetKeepTogether(true);
    gh.SetSectionSetting("repeatSection", 1);
    gh.SetSectionSetting("alternateBackColor", 15921906);
    // The breaks are added out of order on purpose: the file must list 120 before 600.
    gh.AddPageBreak(600);
    gh.AddPageBreak(120);
    r.SetReportSetting("columnCount", 3);
    r.SetReportSetting("downThenAcross", 1);

    DesignerSection& d = r.Sections().Item(u"D");
    // This is the first object of section D, so the checks find it at sections[4], objects[0]; the
    // field showing the SQL expression follows at index 1.
    FieldObject& f = d.AddFieldObject(orders.FieldAt(6), 100, 20);
    f.SetName(u"txtAmount");
    f.SetWidth(1940);
    f.SetHeight(165);
    f.SetSuppress(true);
    // The four sides get four different styles, so a writer or reader that swapped two sides would
    // be noticed.
    f.SetLeftLineStyle(1);
    f.SetRightLineStyle(2);
    f.SetTopLineStyle(3);
    f.SetBottomLineStyle(4);
    f.SetHasDropShadow(true);
    f.SetBackColor(65535);
    f.SetBorderColor(255);
    // A colour may be negative; it must come back as the same signed number.
    f.SetTextColor(-2147483640);
    f.SetHorAlignment(3);
    f.SetTextStringSetting("format", u"#,##0.00\" F\";-#,##0.00\" F\" ");
    f.SetTextSetting("decimalPlaces", 0);
    DesignerFont font = f.Font();
    font.SetName(u"Times New Roman");
    // A size with four decimals shows whether the file rounds it; the checks expect exactly
    // 10.1234.
    font.SetSize(10.1234);
    font.SetWeight(600);
    font.SetItalic(true);
    font.SetUnderline(true);
    font.SetCharset(238);
    f.SetFont(font);
    FieldObject& check = d.AddFieldObject(total, 3000, 0);
    check.SetTextSetting("showAs", 106);
    check.SetTextSetting("tripleState", 1);
    // This field comes before the picture in RH, which makes the picture object 1 of that section.
    r.Sections().Item(u"RH").AddFieldObject(year, 9000, 0).SetSuppress(true);
    TextObject& t = r.Sections().Item(u"PH").AddTextObject(u"Amount\nline two", 0, 0);
    t.SetHorAlignment(2);
    // Some settings of this text are set and others, such as topPadding and canShrink, are left
    // alone, so that the checks can tell written settings from omitted ones.
    t.SetTextSetting("leftPadding", 44);
    t.SetTextSetting("canGrow", 1);
    t.SetTextSetting("bottomPadding", 22);
    t.SetTextSetting("readingOrder", 2);
    t.SetTextSetting("numeralShapes", 2);
    LineObject& l = d.AddLineObject(1000, 500, 4000, 500);
    l.SetLineColor(8421504);
    l.SetLineStyle(3);
    l.SetLineThickness(40);
    BoxObject& b = r.Sections().Item(u"PF").AddBoxObject(970, 470, 3030, 1530);
    b.SetFillColor(16711680);
    b.SetLineThickness(0);
    b.SetHasDropShadow(true);
    dir.write("logo.png", MakePng(20, 10));
    PictureObject& p = r.Sections().Item(u"RH").AddPictureObject(PathOf("logo.png"), 10, 10);
    // The picture is 20 pixels wide and would get the width 20 * 15 = 300; the explicit 1500 must
    // win over that after loading.
    p.SetWidth(1500);
    p.SetXScaling(0.75);
    p.SetYScaling(1.5);
    // Four different croppings, one of them negative, keep the sides apart and test the sign.
    p.SetLeftCropping(250);
    p.SetRightCropping(-250);
    p.SetTopCropping(1);
    p.SetBottomCropping(2);

    // A subreport is added from a report file, so the inner report is built and saved first. Its
    // file name without the extension becomes the name by which OpenSubreport finds it.
    auto lines = app->NewReport();
    lines->Database().Tables().Add(u"Order Details", kDriver, Dsn(), u"", u"");
    lines->Save(PathOf("rptLines.rpt"), kSaveOptionCurrentFormat);
    SubreportObject& s = r.Sections().Item(u"RF").AddSubreportObject(PathOf("rptLines.rpt"), 0, 0);
    s.SetCanGrow(true);
    s.SetHeight(1920);
    // A link joins a field of the main report to one of the subreport, so the subreport is opened
    // to reach its own table. The link can be made only after the subreport object exists.
    s.Links().Add(orders.FieldAt(0), r.OpenSubreport(u"rptLines").Database().Tables().At(0).FieldAt(0));
  }
};

TEST_F(RoundTripTest, SavedReportLoadsBackWithEveryValue) {
  BuildFullReport(*report, u"s3cret-Pa55");
  const Text first = PathOf("full.rpt");
  report->Save(first, kSaveOptionCurrentFormat);

  auto loaded = app->OpenReport(first);
  const Text second = PathOf("again.rpt");
  loaded->Save(second, kSaveOptionCurrentFormat);
  const std::string a = readFile(toUtf8(first)), b = readFile(toUtf8(second));
  // Equal bytes show that loading lost nothing the writer puts out. A setting that the writer
  // itself left out would not be noticed here, which is why the loaded values and the JSON are
  // checked as well.
  EXPECT_EQ(a, b);

  // The loaded report answers like the one that was built.
  EXPECT_EQ(loaded->ReportTitle(), u"Umsätze \u20ac \"quoted\"");
  ASSERT_EQ(loaded->Database().Tables().Count(), 3u);
  // Name gives the alias where one is set, while Location keeps the table's name in the data
  // source.
  EXPECT_EQ(loaded->Database().Tables().At(1).Name(), u"Order_Details");
  EXPECT_EQ(loaded->Database().Tables().At(1).Location(), u"Order Details");
  EXPECT_EQ(loaded->Database().Tables().At(0).FieldAt(4).ValueType(), value_type::kDateTime);
  EXPECT_EQ(loaded->Database().Links().Count(), 2u);
  EXPECT_EQ(loaded->Formulas().Count(), 2u);
  EXPECT_EQ(loaded->Formulas().At(1).FormulaText(), u"formula=\"Page \" & ToText(PageNumber,0)");
  EXPECT_EQ(loaded->SqlExpressions().At(0).ExpressionText(), u"Sum(UnitPrice * Quantity)");
  EXPECT_EQ(loaded->SortFields().Count(), 3u);
  EXPECT_EQ(loaded->Sections().Count(), 9u);
  EXPECT_EQ(loaded->Sections().At(3).Name(), u"GH2");
  EXPECT_EQ(loaded->OpenSubreport(u"rptLines").Database().Tables().At(0).Name(), u"Order Details");

  // Spot checks of the file's content.
  json file = json::parse(a);
  // The ordered JSON type keeps the members as they stand in the file, so the first key can be
  // checked. With the default type the keys would be sorted.
  EXPECT_EQ(file.begin().key(), "format");
  EXPECT_EQ(file["format"], "Velmora Report");
  EXPECT_EQ(file["version"], 2);
  json& r = file["report"];
  EXPECT_EQ(r["generation"], "11");
  EXPECT_EQ(r["paperOrientation"], 2);
  EXPECT_EQ(r["paper"], json({{"width", 11906}, {"height", 16838}}));
  EXPECT_EQ(r["margins"], json({{"left", 1440}, {"top", 720}, {"right", 1000}, {"bottom", 0}}));
  EXPECT_EQ(r["recordSelectionFormula"], "{Orders.Freight} > 10");
  json& table = r["database"]["tables"][1];
  EXPECT_EQ(table["name"], "Order Details");
  EXPECT_EQ(table["alias"], "Order_Details");
  EXPECT_EQ(table["driverName"], "crdb_odbc.dll");
  EXPECT_EQ(table["dataSource"], toUtf8(Dsn()));
  EXPECT_EQ(table["userId"], "reporter");
  // The link refers to its tables by alias and to its fields by bare name, without the braces of
  // the calls that made it.
  EXPECT_EQ(r["database"]["links"][1],
            json({{"fromTable", "Orders"}, {"fromField", "CustomerID"}, {"toTable", "Customers"},
                  {"toField", "CustomerID"}, {"joinType", 4}, {"lookupType", 3}, {"partialMatch", 1},
                  {"indexInUse", 2}}));
  // Levels count from 1 and the list from 0, so level 2 is found at index 1. A descending order is
  // stored as direction 1, an ascending one as 0.
  EXPECT_EQ(r["groups"][1], json({{"level", 2}, {"field", {{"kind", "formula"}, {"name", "Formula1"}}},
                                  {"condition", 14}, {"direction", 1}}));
  // Only the sort field placed before a group says so.
  EXPECT_EQ(r["sortFields"][1], json({{"field", {{"kind", "sqlExpression"}, {"name", "Total"}}}, {"direction", 0}}));
  EXPECT_EQ(r["sortFields"][2], json({{"field", {{"kind", "database"}, {"table", "Orders"}, {"field", "OrderID"}}},
                                      {"direction", 1}, {"beforeGroup", 1}}));
  json& gh = r["sections"][2];
  EXPECT_EQ(gh["name"], "GH");
  EXPECT_EQ(gh["backColor"], 12632256);
  EXPECT_EQ(gh["keepTogether"], true);
  // Page layout settings are written only where set; page breaks in order.
  EXPECT_EQ(gh["repeatSection"], 1);
  EXPECT_EQ(gh["alternateBackColor"], 15921906);
  EXPECT_FALSE(gh.contains("canGrow"));
  EXPECT_EQ(gh["pageBreaks"], json({120, 600}));
  EXPECT_FALSE(r["sections"][0].contains("pageBreaks"));
  EXPECT_EQ(r["columnCount"], 3);
  EXPECT_EQ(r["downThenAcross"], 1);
  EXPECT_FALSE(r.contains("columnWidth"));
  // Index 4 is section D, behind RH, PH and the two group headers.
  json& amount = r["sections"][4]["objects"][0];
  EXPECT_EQ(amount["name"], "txtAmount");
  EXPECT_EQ(amount["field"], json({{"kind", "database"}, {"table", "Orders"}, {"field", "Amount"}}));
  EXPECT_EQ(amount["lineStyles"], json({{"left", 1}, {"right", 2}, {"top", 3}, {"bottom", 4}}));
  EXPECT_EQ(amount["textColor"], -2147483640);
  EXPECT_EQ(amount["font"]["size"], 10.1234);
  EXPECT_EQ(amount["font"]["weight"], 600);
  EXPECT_EQ(amount["font"]["charset"], 238);
  // A text setting at its default stays out of the file; one set is written.
  EXPECT_FALSE(amount.contains("leftPadding"));
  json& heading = r["sections"][1]["objects"][0];
  EXPECT_EQ(heading["leftPadding"], 44);
  EXPECT_EQ(heading["bottomPadding"], 22);
  EXPECT_EQ(heading["canGrow"], 1);
  EXPECT_FALSE(heading.contains("canShrink"));
  EXPECT_FALSE(heading.contains("topPadding"));
  EXPECT_EQ(heading["readingOrder"], 2);
  EXPECT_EQ(heading["numeralShapes"], 2);
  EXPECT_FALSE(amount.contains("showAs"));
  EXPECT_FALSE(amount.contains("readingOrder"));
  json& check = r["sections"][4]["objects"][1];
  EXPECT_EQ(check["showAs"], 106);
  EXPECT_EQ(check["tripleState"], 1);
  json& picture = r["sections"][0]["objects"][1];
  EXPECT_EQ(picture["kind"], "picture");
  EXPECT_EQ(picture["image"]["format"], "png");
  EXPECT_EQ(picture["image"]["widthPixels"], 20);
  EXPECT_EQ(picture["cropping"]["right"], -250);
  // The subreport's whole definition is stored inside its object, so the saved file does not need
  // rptLines.rpt to be loaded again.
  json& sub = r["sections"].back()["objects"][0];
  EXPECT_EQ(sub["subreportName"], "rptLines");
  EXPECT_EQ(sub["report"]["database"]["tables"][0]["name"], "Order Details");
}

TEST_F(RoundTripTest, APictureShownTwiceIsStoredOnceAndOldFilesWithInlineDataStillLoad) {
  BuildFullReport(*report, u"pw");
  // BuildFullReport has already put the same logo into RH. This second one goes into another
  // section, so the data must be shared across the whole report and not just within a section.
  report->Sections().Item(u"PH").AddPictureObject(PathOf("logo.png"), 500, 0);
  const Text path = PathOf("twice.rpt");
  report->Save(path, kSaveOptionCurrentFormat);
  json file = json::parse(readFile(toUtf8(path)));
  json& r = file["report"];
  ASSERT_EQ(r["pictureData"].size(), 1u);
  EXPECT_EQ(r["sections"][1]["objects"].back()["image"]["dataIndex"], 0);

  // The same report as a version 1 file: each picture object holds its data.
  file["version"] = 1;
  // The variable r refers into the parsed file, so these changes end up in the dump below. The
  // data has to be copied into each picture before the shared list is erased.
  for (json& section : r["sections"])
    for (json& object : section["objects"])
      if (object["kind"] == "picture") {
        object["image"]["data"] = r["pictureData"][0];
        object["image"].erase("dataIndex");
      }
  r.erase("pictureData");
  dir.write("old.rpt", file.dump());
  auto loaded = app->OpenReport(PathOf("old.rpt"));
  auto& header = loaded->Sections().Item(u"PH");
  // PH holds the heading text from BuildFullReport and the added picture, which is therefore
  // object 1. Its width, 300, shows that the loaded picture kept its frame.
  ASSERT_EQ(header.ObjectCount(), 2u);
  EXPECT_EQ(header.ObjectAt(1).Width(), 20 * 15);
}

// Pictures are matched by content, whichever order distinct and repeated
// pictures come in: the first picture alone is never hashed, so a repeat of
// it met after another picture must still find it.
TEST_F(RoundTripTest, PicturesAreStoredOncePerContentInFirstSeenOrder) {
  dir.write("logo.png", MakePng(20, 10));
  dir.write("wide.png", MakePng(30, 10));
  auto& header = report->Sections().Item(u"PH");
  // The order logo, wide, logo, wide repeats the first picture after a different one has been met,
  // and the expected indexes are 0, 1, 0, 1.
  header.AddPictureObject(PathOf("logo.png"), 0, 0);
  header.AddPictureObject(PathOf("wide.png"), 500, 0);
  header.AddPictureObject(PathOf("logo.png"), 1000, 0);
  header.AddPictureObject(PathOf("wide.png"), 1500, 0);
  const Text path = PathOf("pictures.rpt");
  report->Save(path, kSaveOptionCurrentFormat);
  json file = json::parse(readFile(toUtf8(path)));
  json& r = file["report"];
  ASSERT_EQ(r["pictureData"].size(), 2u);
  std::vector<int> indexes;
  for (json& object : r["sections"][1]["objects"]) indexes.push_back(object["image"]["dataIndex"]);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 1}));
  auto loaded = app->OpenReport(path);
  ASSERT_EQ(loaded->Sections().Item(u"PH").ObjectCount(), 4u);
  // The fourth picture is the 30 pixel one, so its width is 450; the logo would give 300.
  EXPECT_EQ(loaded->Sections().Item(u"PH").ObjectAt(3).Width(), 30 * 15);
}

// The file is written as a stream, without a document tree; its bytes are
// those the earlier tree-building writer produced: a two-space indented dump
// of the same document, control characters escaped as lower-case \u00xx,
// numbers with a fraction in their shortest form ("8.0", "1e-07").
TEST_F(RoundTripTest, StreamedFileHasTheBytesOfAnIndentedDump) {
  BuildFullReport(*report, u"pw");
  DesignerSection& ph = report->Sections().Item(u"PH");
  // A space follows each hex escape, because a letter from a to f directly behind it would be read
  // as part of the number.
  TextObject& awkward = ph.AddTextObject(u"tab\t nl\n cr\r bell\x07 esc\x1b ff\f bs\b del\x7f quote\" slash\\ /", 0, 0);
  DesignerFont font = awkward.Font();
  font.SetSize(10.25);
  awkward.SetFont(font);
  PictureObject& picture = ph.AddPictureObject(PathOf("logo.png"), 500, 0);
  // The two scales lie at the ends of number formatting: one is written with an exponent, the
  // other needs twelve digits to come back unchanged.
  picture.SetXScaling(1e-7);
  picture.SetYScaling(123456789.125);
  const Text path = PathOf("stream.rpt");
  report->Save(path, kSaveOptionCurrentFormat);
  const std::string bytes = readFile(toUtf8(path));
  // The dump repeats the file's own content, so any difference lies in layout, escapes or number
  // form. This works because the ordered JSON type keeps the key order. The file ends with a line
  // break that the dump does not add.
  EXPECT_EQ(bytes, json::parse(bytes).dump(2) + "\n");
  EXPECT_NE(bytes.find(R"(esc\u001b ff\f bs\b del)"), std::string::npos);
  // The comma belongs to the text searched for, so a number with further digits would not match.
  EXPECT_NE(bytes.find(R"("xScaling": 1e-07,)"), std::string::npos);
  EXPECT_NE(bytes.find(R"("size": 10.25,)"), std::string::npos);
  // A whole size must keep its ".0". It comes from the objects whose font size was left alone,
  // since awkward has 10.25.
  EXPECT_NE(bytes.find(R"("size": 8.0,)"), std::string::npos);
}

TEST_F(RoundTripTest, PasswordIsNeverWrittenToTheFile) {
  BuildFullReport(*report, u"s3cret-Pa55");
  report->Save(PathOf("full.rpt"), kSaveOptionCurrentFormat);
  const std::string bytes = readFile(dir.path() / "full.rpt");
  EXPECT_EQ(bytes.find("s3cret-Pa55"), std::string::npos);
  // Leaving out the first letter finds a key spelled either Password or password.
  EXPECT_EQ(bytes.find("assword"), std::string::npos);
  // The user ID must be there; otherwise the two checks above would also pass for a file without
  // any login data.
  EXPECT_NE(bytes.find("reporter"), std::string::npos);
}

TEST_F(RoundTripTest, GenerationIsRecordedAndKeptOnLoad) {
  auto old = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V85);
  old->NewReport()->Save(PathOf("old.rpt"), kSaveOptionCurrentFormat);
  EXPECT_EQ(json::parse(readFile(dir.path() / "old.rpt"))["report"]["generation"], "8.5");
  // The report is opened by an application of another generation, whose own reports are saved as
  // "11". The report must keep its "8.5" and not take over that value.
  app->OpenReport(PathOf("old.rpt"))->Save(PathOf("copy.rpt"), kSaveOptionCurrentFormat);
  EXPECT_EQ(json::parse(readFile(dir.path() / "copy.rpt"))["report"]["generation"], "8.5");
}

TEST_F(RoundTripTest, SaveReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  const fs::path path = dir.path() / "out.rpt";
  dir.write("out.rpt", "old content");
  // The mode is set by hand because a save that swaps in a new file would bring that file's own
  // mode along, unless the old one is carried over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  report->SetReportTitle(u"New");
  report->Save(PathOf("out.rpt"), kSaveOptionCurrentFormat);
  EXPECT_EQ(app->OpenReport(PathOf("out.rpt"))->ReportTitle(), u"New");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  // A temporary file left behind would make this five.
  EXPECT_EQ(files, 4u);  // odbc.ini, odbcinst.ini, the database and out.rpt
}

TEST_F(RoundTripTest, NewFileGetsTheUsualPermissionsAndLeavesNoTemporaryFile) {
  // The umask decides the expected mode: 0666 without the bits of 027 is 0640, which is read and
  // write for the owner and read for the group. It applies to the whole process, so it is put back
  // right after the save.
  const mode_t previous = umask(027);
  report->Save(PathOf("new.rpt"), kSaveOptionCurrentFormat);
  umask(previous);
  const fs::path path = dir.path() / "new.rpt";
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(json::parse(readFile(path))["format"], "Velmora Report");
  // Temporary files are recognised by the ".tmp-" in their names; if that pattern changes in the
  // writer, this check must follow, or it would pass without testing anything.
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(RoundTripTest, SaveIntoAMissingFolderOrOntoAFolderFailsAndChangesNothing) {
  ExpectDesignerError(designer_errnum::kSaveFailed,
                      [&] { report->Save(PathOf("no/such/folder/x.rpt"), kSaveOptionCurrentFormat); });
  // Taken as a C string the path would end at the null character and the report would be saved as
  // a.rpt. The check after it makes sure that no such file appears.
  ExpectDesignerError(designer_errnum::kSaveFailed,
                      [&] { report->Save(PathOf("a.rpt") + Text(u"\0b", 2), kSaveOptionCurrentFormat); });
  EXPECT_FALSE(fs::exists(dir.path() / "a.rpt"));
  fs::create_directory(dir.path() / "taken.rpt");
  ExpectDesignerError(designer_errnum::kSaveFailed,
                      [&] { report->Save(PathOf("taken.rpt"), kSaveOptionCurrentFormat); });
  // The folder must still be there: a save that cleared the target before moving the new file into
  // place would have removed it.
  EXPECT_TRUE(fs::is_directory(dir.path() / "taken.rpt"));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(RoundTripTest, TruncatedFilesAreRefusedAtEveryLength) {
  BuildFullReport(*report, u"pw");
  report->Save(PathOf("full.rpt"), kSaveOptionCurrentFormat);
  const std::string bytes = readFile(dir.path() / "full.rpt");
  // The step spreads up to 97 cuts over the file, from the empty file onwards: at 9700 bytes it is
  // 101. The bound stays below the last two bytes, the closing brace and the line break, because a
  // file that lacks just the line break is still complete JSON.
  for (std::size_t cut = 0; cut < bytes.size() - 2; cut += 1 + bytes.size() / 97) {
    dir.write("cut.rpt", bytes.substr(0, cut));
    ExpectDesignerError(designer_errnum::kBadReportFile, [&] { app->OpenReport(PathOf("cut.rpt")); });
  }
}

// One damage to a valid file per case: the file must be refused.
struct Damage {
  const char* name;
  const char* pointer;  // JSON pointer of the value to replace, or to remove when value is discarded
  json value;
};

TEST_F(RoundTripTest, DamagedFilesAreRefusedWithABadReportFileError) {
  BuildFullReport(*report, u"pw");
  report->Save(PathOf("full.rpt"), kSaveOptionCurrentFormat);
  const json good = json::parse(readFile(dir.path() / "full.rpt"));
  const std::string png = MakePng(20, 10);
  // The pointers rely on the order in BuildFullReport. Some values sit just beyond a limit or a
  // match: 21 pixels for a picture of 20, or TXTAMOUNT against txtAmount, which clash when case is
  // ignored. The margin 4294967296 is 2 to the power of 32 and would turn into a valid 0 if it
  // were cut to 32 bits before the range check.
  const Damage damages[] = {
      {"format name", "/format", "Crystal Reports"},
      {"newer version", "/version", velmora::rpt::kFormatVersion + 1},
      {"version as text", "/version", "1"},
      {"generation", "/report/generation", "10"},
      {"orientation", "/report/paperOrientation", 7},
      {"paper too large", "/report/paper/width", 144001},
      {"paper without a height", "/report/paper/height", nullptr},
      {"paper of no size", "/report/paper/width", 0},
      {"negative margin", "/report/margins/left", -1},
      {"margin too large", "/report/margins/top", 4294967296LL},
      {"margin as number with fraction", "/report/margins/top", 1.5},
      {"title as number", "/report/title", 5},
      {"missing tables", "/report/database/tables", nullptr},
      {"duplicate table", "/report/database/tables/1/alias", "Orders"},
      {"link to missing field", "/report/database/links/0/toField", "NoSuchField"},
      {"join type", "/report/database/links/0/joinType", 99},
      {"duplicate formula", "/report/formulas/1/name", "FORMULA1"},
      {"group on missing formula", "/report/groups/1/field/name", "Formula9"},
      {"group field kind", "/report/groups/0/field/kind", "parameter"},
      {"sort direction", "/report/sortFields/0/direction", 2},
      {"section order", "/report/sections/2/name", "GH2"},
      {"missing section", "/report/sections", json::array()},
      {"negative section height", "/report/sections/2/height", -240},
      {"object kind", "/report/sections/4/objects/0/kind", "chart"},
      {"object name clash", "/report/sections/4/objects/1/name", "TXTAMOUNT"},
      {"negative width", "/report/sections/4/objects/0/width", -1},
      {"line style", "/report/sections/4/objects/0/lineStyles/left", 5},
      {"unknown control", "/report/sections/4/objects/1/showAs", 123},
      {"font size", "/report/sections/4/objects/0/font/size", 0},
      {"font name", "/report/sections/4/objects/0/font/name", ""},
      {"picture data", "/report/pictureData/0", "not base64!"},
      {"picture data missing", "/report/sections/0/objects/1/image/dataIndex", 5},
      {"picture not an image", "/report/pictureData/0", "aGVsbG8gd29ybGQ="},
      {"picture size", "/report/sections/0/objects/1/image/widthPixels", 21},
      {"subreport link", "/report/sections/8/objects/0/links/0/subreportField/field", "Nope"},
      {"subreport body", "/report/sections/8/objects/0/report", json::object()},
      {"report is a list", "/report", json::array()},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each case starts from a fresh copy, so a file carries one damage and a refusal can be put
    // down to it.
    json bad = good;
    // The pointer picks one value in the tree and the assignment replaces it. A nullptr is stored
    // as JSON null and the key stays, so the "missing" cases present a null to the reader.
    bad[json::json_pointer(damage.pointer)] = damage.value;
    dir.write("bad.rpt", bad.dump());
    ExpectDesignerError(designer_errnum::kBadReportFile, [&] { app->OpenReport(PathOf("bad.rpt")); });
  }
  // The undamaged file loads.
  dir.write("good.rpt", good.dump());
  // The good report goes through the same parse and dump as the damaged ones, which shows that the
  // refusals come from the damage and not from rewriting the file.
  EXPECT_NO_THROW(app->OpenReport(PathOf("good.rpt")));
}

TEST_F(RoundTripTest, FilesThatAreNoJsonObjectAreRefused) {
  // The list goes from no JSON at all, through values that are not objects, to objects with the
  // right format name that lack a version or a usable report.
  for (const char* content : {"", "null", "[]", "42", "{\"format\":\"Velmora Report\"}", "\xEF\xBB\xBF{",
                              "{\"format\":\"Velmora Report\",\"version\":1,\"report\":null}"}) {
    SCOPED_TRACE(content);
    dir.write("odd.rpt", content);
    ExpectDesignerError(designer_errnum::kBadReportFile, [&] { app->OpenReport(PathOf("odd.rpt")); });
  }
}

TEST_F(RoundTripTest, SubreportsNestedTooDeeplyAreRefused) {
  auto inner = app->NewReport();
  inner->Save(PathOf("level0.rpt"), kSaveOptionCurrentFormat);
  // Each file holds the one before it as a subreport, so levelN.rpt has N reports nested inside
  // the outermost. Making level5 still works, because adding a subreport reads level4.rpt, which
  // is within the limit.
  for (int level = 1; level <= 5; ++level) {
    auto outer = app->NewReport();
    const std::string previous = "level" + std::to_string(level - 1) + ".rpt";
    outer->Sections().Item(u"D").AddSubreportObject(PathOf(previous), 0, 0);
    outer->Save(PathOf("level" + std::to_string(level) + ".rpt"), kSaveOptionCurrentFormat);
  }
  // The two files mark the limit from both sides: four nested levels load, five are refused.
  EXPECT_NO_THROW(app->OpenReport(PathOf("level4.rpt")));
  ExpectDesignerError(designer_errnum::kBadReportFile, [&] { app->OpenReport(PathOf("level5.rpt")); });
}

}  // namespace
}  // namespace velmora::designer::test
