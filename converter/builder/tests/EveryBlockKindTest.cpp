// End to end: a report list with a subreport and a report that uses every
// block kind, converted by the whole converter through the in-house designer
// and SQLite over ODBC; the saved report file is loaded back and checked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <fstream>
#include <map>
#include <iterator>
#include <nlohmann/json.hpp>

#include "converter/core/ConversionContext.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/handlers/StandardHandlers.h"
#include "designer/inhouse/Application.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestDataSource.h"

namespace velmora {
namespace {

using nlohmann::json;
using testing::RecordingPlatform;
using testing::SqliteDataSource;
using testing::TempDir;

// Both report texts below spell this name out in their DataSource lines ("ODBC:VelmoraEveryKind"),
// so a change here has to be made there too.
constexpr char kDsn[] = "VelmoraEveryKind";

// A 24-bit BMP of width x height pixels.
std::string SmallBitmap(int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 4 takes 12 bytes and needs no
  // padding, while a width of 3 takes 9 and is padded to 12.
  const int row = (width * 3 + 3) / 4 * 4;
  // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all. A 4 x
  // 2 picture is therefore 54 + 12 * 2 = 78 bytes long.
  const int size = 54 + row * height;
  // Filling with zeros leaves the pixels black and sets the header fields not written below, such
  // as the compression, to 0.
  std::string b(static_cast<std::size_t>(size), '\0');
  // Writes the value lowest byte first, as BMP requires, whatever the byte order of the machine.
  auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(size));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  // One colour plane and 24 bits per pixel. Both are 16-bit fields whose high byte is already 0.
  b[26] = 1, b[28] = 24;
  put32(34, static_cast<std::uint32_t>(row * height));
  return b;
}

// Reads in binary mode so that the "\r\n" line ends compared below arrive unchanged. A file that
// cannot be opened gives an empty string, which then fails the comparison or the JSON parse.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The report that sub_Lines embeds. Its query selects OrderID although no control shows it,
// because LinkChildFields in the main report names that field.
const char kLinesReport[] = R"LYT(Version = 20
Begin Report rptLines
    RecordSource = "SELECT [Order Details].OrderID, [Order Details].Quantity FROM [Order Details];"
    DataSource = "ODBC:VelmoraEveryKind"
    Begin Section ReportDetail
        Height = 260
        Begin TextBox txtQuantity
            Left = 0
            Top = 0
            Width = 900
            Height = 260
            ControlSource = "Quantity"
        End
    End
End
)LYT";

// Placeholders: @PICTURE@ is the image file.
const char kEveryKindReport[] = R"LYT(Version = 20
Begin Report rptEveryKind
    RecordSource = "Orders"
    DataSource = "ODBC:VelmoraEveryKind"
    Begin Group GroupLevel1
        Field = "=Year([OrderDate])"
    End
    Begin Group GroupLevel2
        Field = "CustomerID"
        Order = "Descending"
    End
    Begin Section ReportHeader
        Height = 1200
        Begin Label lbl_Title
            Left = 100
            Top = 50
            Width = 4000
            Height = 400
            Caption = "Every block kind"
            FontSize = 14
            FontBold = -1
            FontWeight = 700
            BorderStyle = 1
            SpecialEffect = 2
            TextAlign = 2
            BackStyle = 1
            BackColor = 255
        End
        Begin Image img_Logo
            Picture = "@PICTURE@"
            Left = 5000
            Top = 0
            Width = 1500
            Height = 1000
            ImageWidth = 2000
            ImageHeight = 1000
            SizeMode = 0
            PictureAlignment = 2
        End
    End
    Begin Section PageHeader
        Height = 600
        Begin Line lin_Under
            Left = 1000
            Top = 500
            Width = 3000
            Height = 0
            BorderWidth = 2
            BorderStyle = 1
        End
    End
    Begin Section GroupLevelHeader1
        Height = 400
        KeepTogether = -1
        Begin TextBox txtYear
            Left = 0
            Top = 0
            Width = 1000
            Height = 300
            ControlSource = "=Year([OrderDate])"
        End
    End
    Begin Section GroupLevelHeader2
        Height = 400
        Begin TextBox txtCustomer
            Left = 200
            Top = 50
            Width = 2000
            Height = 300
            ControlSource = "CustomerID"
            BorderStyle = 1
        End
    End
    Begin Section ReportDetail
        Height = 2500
        Begin TextBox txt_OrderDate#2
            Left = 0
            Top = 0
            Width = 2000
            Height = 300
            ControlSource = "OrderDate"
            BorderStyle = 1
            SpecialEffect = 2
        End
        Begin TextBox txtFreight
            Left = 2100
            Top = 0
            Width = 1200
            Height = 300
            ControlSource = "Freight"
            TextAlign = 3
            ForeColor = 128
        End
        Begin TextBox txtHidden
            ControlSource = "OrderID"
            Visible = 0
        End
        Begin TextBox txtMissing
            ControlSource = "NoSuchField"
        End
        Begin Rectangle box_Frame
            Left = 1000
            Top = 500
            Width = 2000
            Height = 1000
            BorderStyle = 1
            BorderWidth = 3
        End
        Begin SubReport sub_Lines
            Left = 3500
            Top = 400
            Width = 4000
            Height = 2000
            SourceObject = "Report.rptLines"
            LinkMasterFields = "OrderID"
            LinkChildFields = "OrderID"
            SpecialEffect = 1
            CanGrow = -1
        End
        Begin SubReport subForm
            SourceObject = "Form.frmOrders"
        End
        Begin PageBreak pgbDetail
            Top = 2400
        End
        Begin CheckBox chkShipped
            Left = 0
        End
    End
    Begin Section GroupLevelFooter1
        Height = 300
        ForceNewPage = "After"
    End
    Begin Section PageFooter
        Height = 300
        Begin TextBox txtPage
            Left = 0
            Top = 0
            Width = 1000
            Height = 300
            ControlSource = "=[Page]"
        End
    End
    Begin Section ReportFooter
        Visible = 0
        Height = 0
    End
End
)LYT";

// Holds all that one conversion needs. Members are built in the order declared and destroyed in
// reverse: source_ is constructed from dir_, so dir_ has to stand before it, and ctx_ points to
// platform_, so it stands last and goes first.
class EveryBlockKindTest : public ::testing::Test {
 protected:
  // The environment variable applies to the whole process, which is why the destructor removes it
  // again. It is set here, before the test body starts the conversion.
  EveryBlockKindTest() : source_(dir_, kDsn, testing::SampleSchemaSql()) {
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    config_.write("Calverin.ini", "[Calverin]\r\nLeaveLyt=yes\r\n");
    ctx_.platform = &platform_;
    ctx_.handlers = StandardHandlers();
    // The test opens the saved report through this same application object after the conversion.
    ctx_.designerApplication =
        designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  }
  ~EveryBlockKindTest() override { ::unsetenv("XDG_CONFIG_HOME"); }

  TempDir dir_;
  TempDir config_;
  SqliteDataSource source_;
  RecordingPlatform platform_;
  ConversionContext ctx_;
};

// The objects of one section of a loaded report, by name.
std::map<Text, designer::ReportObject*> ObjectsOf(designer::DesignerSection& section) {
  std::map<Text, designer::ReportObject*> objects;
  for (std::size_t i = 0; i < section.ObjectCount(); ++i) {
    // The pointers refer to objects owned by the section, so the report must stay open while the
    // map is used. If two objects had the same name, the later one would replace the earlier.
    objects[section.ObjectAt(i).Name()] = &section.ObjectAt(i);
  }
  return objects;
}

// Returns a reference into the given document, which must outlive it. A missing section throws
// with its name, so the test fails with a readable message instead of going on with an empty
// value.
const json& SectionJson(const json& report, const std::string& name) {
  for (const json& s : report["sections"])
    if (s["name"] == name) return s;
  throw std::runtime_error("no section " + name);
}

// Looks in one section only, so an object that landed in the wrong section is reported as missing.
const json& ObjectJson(const json& report, const std::string& section, const std::string& name) {
  for (const json& o : SectionJson(report, section)["objects"])
    if (o["name"] == name) return o;
  throw std::runtime_error("no object " + name);
}

// Writes the picture, both reports and the list, runs the conversion once, and then checks the
// result in three ways: the log text, the report reopened through the designer interface, and the
// JSON of the saved file for settings that the interface does not return.
TEST_F(EveryBlockKindTest, ConvertsEveryBlockKindIntoTheSavedReport) {
  // The croppings expected below follow from ImageWidth and ImageHeight in the Image block, not
  // from these 4 x 2 pixels.
  const auto picture = dir_.write("logo.bmp", SmallBitmap(4, 2));
  dir_.write("rptLines.lyt", kLinesReport);
  std::string every = kEveryKindReport;
  // 9 is the length of "@PICTURE@". The path is only known at run time because the directory is
  // temporary.
  every.replace(every.find("@PICTURE@"), 9, picture.string());
  dir_.write("rptEveryKind.lyt", every);
  // The list names rptLines first, so the subreport has been converted by the time rptEveryKind,
  // which embeds it, is read.
  const auto list = dir_.write(
      "reports.txt", (dir_.path() / "rptLines.lyt").string() + "\r\n" +
                         (dir_.path() / "rptEveryKind.lyt").string() + "\r\n");

  // The run counts as completed although one control fails and one is not supported: such problems
  // are logged and the rest of the report is still converted.
  ASSERT_EQ(ConvertLytReportList(ctx_, fromUtf8(list.string())), RunResult::Completed);

  // Only the unknown field and the form subobject leave a message. The hidden text box, the page
  // break and the check box without a source are passed over silently.
  EXPECT_EQ(ReadText(dir_.path() / "ReportConversion.txt"),
            "Creating Crystal Report files...\r\n"
            "Report list: " + list.string() + "\r\n"
            "Creating Report rptLines...\r\n"
            "Creating Report rptEveryKind...\r\n"
            "  error: unknown field: NoSuchField\r\n"
            "    CreateCrTextBox( txtMissing ) for Report object: rptEveryKind.txtMissing\r\n"
            "  warning: subobject of type 'Form' not supported in report rptEveryKind\r\n"
            "Report Conversion Completed.\r\n");

  // Loaded back through the designer: sections, positions and sizes.
  auto report = ctx_.designerApplication->OpenReport(
      fromUtf8((dir_.path() / "rptEveryKind.rpt").string()));
  auto& sections = report->Sections();
  std::vector<Text> names;
  for (std::size_t i = 0; i < sections.Count(); ++i) names.push_back(sections.At(i).Name());
  // Headers run from the outer group to the inner one and footers back again, so GF2 comes before
  // GF. GF2 is there although the input has no block for it.
  EXPECT_EQ(names, (std::vector<Text>{u"RH", u"PH", u"GH", u"GH2", u"D", u"GF2", u"GF", u"PF",
                                       u"RF"}));

  // Shows how borders and effects change the size. A plain border takes 60 off a text control
  // (txtCustomer: 2000 to 1940, 300 to 240), and a special effect takes 80 (lblTitle: 4000 to
  // 3920, 400 to 320). The image and the borderless text boxes keep theirs. The box grows by its
  // 60 wide border, 30 on each side: 1000 - 30 = 970 and 2000 + 60 = 2060. Names lose "_" and "#",
  // so txt_OrderDate#2 becomes txtOrderDate2.
  struct Placed {
    const char16_t* section;
    const char16_t* name;
    std::array<std::int32_t, 4> box;  // left, top, width, height
    bool suppressed;
  } placed[] = {
      {u"RH", u"lblTitle", {100, 50, 3920, 320}, false},
      {u"RH", u"imgLogo", {5000, 0, 1500, 1000}, false},
      {u"PH", u"linUnder", {1000, 500, 3000, 0}, false},
      {u"GH", u"txtYear", {0, 0, 1000, 300}, false},
      {u"GH2", u"txtCustomer", {200, 50, 1940, 240}, false},
      {u"D", u"txtOrderDate2", {0, 0, 1920, 220}, false},
      {u"D", u"txtFreight", {2100, 0, 1200, 300}, false},
      {u"D", u"boxFrame", {970, 470, 2060, 1060}, false},
      {u"D", u"subLines", {3500, 400, 3920, 1920}, false},
      {u"PF", u"txtPage", {0, 0, 1000, 300}, false},
  };
  for (const Placed& p : placed) {
    auto objects = ObjectsOf(sections.Item(p.section));
    // Has to stop the test here: operator[] on a missing name would insert a null pointer, and the
    // next line dereferences it.
    ASSERT_TRUE(objects.count(p.name)) << toUtf8(p.name);
    const designer::ReportObject& o = *objects[p.name];
    EXPECT_EQ((std::array{o.Left(), o.Top(), o.Width(), o.Height()}), p.box) << toUtf8(p.name);
    EXPECT_EQ(o.Suppress(), p.suppressed) << toUtf8(p.name);
  }
  EXPECT_EQ(sections.Item(u"D").ObjectCount(), 4u);  // no hidden, missing, form, break, check box
  auto header = ObjectsOf(sections.Item(u"RH"));
  ASSERT_EQ(header.size(), 3u);  // and the suppressed carrier of the grouping formula
  // A missing label gives a null pointer from the map, and the cast of null is null again, so the
  // assertion below catches both a missing object and one of the wrong type.
  auto* title = dynamic_cast<designer::TextObject*>(header[u"lblTitle"]);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->TextValue(), u"Every block kind");
  EXPECT_EQ(title->Font().Size(), 14.0);
  EXPECT_TRUE(title->Font().Bold());

  // Settings the interface does not read back, from the saved file.
  const json file = json::parse(ReadText(dir_.path() / "rptEveryKind.rpt"))["report"];
  const json& lbl = ObjectJson(file, "RH", "lblTitle");
  // A single BorderStyle of 1 sets the line style on all four sides.
  EXPECT_EQ(lbl["lineStyles"], (json{{"left", 1}, {"right", 1}, {"top", 1}, {"bottom", 1}}));
  EXPECT_EQ(lbl["dropShadow"], true);
  EXPECT_EQ(lbl["backColor"], 255);
  EXPECT_EQ(lbl["horAlignment"], 2);

  const json& img = ObjectJson(file, "RH", "imgLogo");
  // SizeMode 0 keeps the picture at full scale and cuts off what does not fit.
  EXPECT_EQ(img["xScaling"], 1.0);
  EXPECT_EQ(img["yScaling"], 1.0);
  // The image is 2000 wide in a 1500 wide control and centred, so (2000 - 1500) / 2 = 250 goes
  // from each side. Both heights are 1000, so nothing is cut at top and bottom.
  EXPECT_EQ(img["cropping"], (json{{"left", 250}, {"right", 250}, {"top", 0}, {"bottom", 0}}));

  // Added when the group block was read, before any control existed.
  const json& carrier = SectionJson(file, "RH")["objects"][0];
  EXPECT_EQ(carrier["kind"], "field");
  EXPECT_EQ(carrier["field"], (json{{"kind", "formula"}, {"name", "Formula1"}}));
  EXPECT_EQ((std::array{carrier["left"].get<int>(), carrier["top"].get<int>()}),
            (std::array{9000, 0}));
  EXPECT_EQ(carrier["suppress"], true);

  const json& line = ObjectJson(file, "PH", "linUnder");
  // Border widths are in points and thickness in twips, 20 to the point: 2 * 20 = 40.
  EXPECT_EQ(line["lineThickness"], 40);
  EXPECT_EQ(line["lineStyle"], 1);

  // The text box has the same expression as the first group and uses that group's formula instead
  // of adding a second one.
  EXPECT_EQ(ObjectJson(file, "GH", "txtYear")["field"],
            (json{{"kind", "formula"}, {"name", "Formula1"}}));
  // A plain field name is resolved to its table and stored as a database field, without a formula.
  EXPECT_EQ(ObjectJson(file, "D", "txtOrderDate2")["field"],
            (json{{"kind", "database"}, {"table", "Orders"}, {"field", "OrderDate"}}));
  EXPECT_EQ(ObjectJson(file, "D", "txtFreight")["textColor"], 128);
  EXPECT_EQ(ObjectJson(file, "D", "txtFreight")["horAlignment"], 3);
  EXPECT_EQ(ObjectJson(file, "D", "boxFrame")["lineThickness"], 60);

  const json& sub = ObjectJson(file, "D", "subLines");
  // The "Report." prefix of SourceObject is dropped.
  EXPECT_EQ(sub["subreportName"], "rptLines");
  EXPECT_EQ(sub["dropShadow"], true);
  EXPECT_EQ(sub["canGrow"], true);
  // Has to stop the test if it fails, since the next lines read the first link. The link pairs
  // OrderID of the main report's table with OrderID of the subreport.
  ASSERT_EQ(sub["links"].size(), 1u);
  EXPECT_EQ(sub["links"][0]["mainField"]["field"], "OrderID");
  EXPECT_EQ(sub["links"][0]["mainField"]["table"], "Orders");
  EXPECT_EQ(sub["links"][0]["subreportField"]["field"], "OrderID");

  const json& groups = file["groups"];
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]["level"], 1);
  EXPECT_EQ(groups[0]["field"], (json{{"kind", "formula"}, {"name", "Formula1"}}));
  EXPECT_EQ(groups[0]["condition"], 14);
  // GroupLevel1 gives no Order and gets 0, while "Descending" in GroupLevel2 gives 1.
  EXPECT_EQ(groups[0]["direction"], 0);
  EXPECT_EQ(groups[1]["level"], 2);
  EXPECT_EQ(groups[1]["field"]["field"], "CustomerID");
  EXPECT_EQ(groups[1]["direction"], 1);
  // Two formulas serve three expressions: Formula1 for the first group and txtYear, and Formula2
  // for "=[Page]" in the page footer. The numbers follow the order in which the blocks are read.
  EXPECT_EQ(file["formulas"],
            (json::array({{{"name", "Formula1"}, {"text", "formula=Year({Orders.OrderDate})"}},
                          {{"name", "Formula2"}, {"text", "formula=ToText(PageNumber,0)"}}})));

  EXPECT_EQ(SectionJson(file, "RH")["height"], 1200);
  EXPECT_EQ(SectionJson(file, "GH")["keepTogether"], true);
  // ForceNewPage "After" must set only the break after the section, so the flag for the break
  // before it is checked as well.
  EXPECT_EQ(SectionJson(file, "GF")["newPageAfter"], true);
  EXPECT_EQ(SectionJson(file, "GF")["newPageBefore"], false);
  // An invisible section stays in the report, suppressed, and its height of 0 is kept.
  EXPECT_EQ(SectionJson(file, "RF")["suppress"], true);
  EXPECT_EQ(SectionJson(file, "RF")["height"], 0);
  // The detail section names no BackColor and gets white, 255 * 65536 + 255 * 256 + 255.
  EXPECT_EQ(SectionJson(file, "D")["backColor"], 16777215);
}

}  // namespace
}  // namespace velmora
