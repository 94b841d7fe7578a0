// Interpreting an export as a report: defaults, report properties, grouping
// levels, sections, controls, pictures and the values written to the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "importer/GroupExpressions.h"
#include "importer/LayoutWriter.h"
#include "importer/Pictures.h"
#include "importer/ReportImport.h"

namespace velmora::importer {
namespace {

ImportedReport Import(const std::string& text, const std::string& dsn = "Northwind") {
  ImportOptions options;
  options.dsn = dsn;
  return ImportReport(text, "rptTest", options);
}

// An export of the given version with the report properties and the report's
// list (default blocks, levels, sections).
std::string Export(const std::string& reportLines, const std::string& list, int version = 20) {
  return "Version =" + std::to_string(version) + "\nVersionRequired =20\nBegin Report\n" + reportLines +
         "    Begin\n" + list + "    End\nEnd\n";
}

std::string DetailWith(const std::string& controls) {
  return "        Begin Section\n            Height =300\n            Begin\n" + controls + "            End\n        End\n";
}

const LayoutBlock* Block(const LayoutBlock& parent, const std::string& name) {
  for (const LayoutBlock& b : parent.children) {
    if (b.name == name) return &b;
    if (const LayoutBlock* inner = Block(b, name)) return inner;
  }
  return nullptr;
}

std::string Value(const LayoutBlock* block, const std::string& property) {
  if (block == nullptr) return "<no block>";
  const LayoutProperty* p = block->Find(property);
  return p == nullptr ? "<absent>" : p->value;
}

std::string Hex(const std::string& bytes) {
  std::string lines;
  static const char* digits = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); i += 32) {
    lines += "                    0x";
    for (std::size_t j = i; j < bytes.size() && j < i + 32; ++j) {
      lines += digits[static_cast<unsigned char>(bytes[j]) >> 4];
      lines += digits[static_cast<unsigned char>(bytes[j]) & 15];
    }
    lines += i + 32 < bytes.size() ? " ,\n" : "\n";
  }
  return lines;
}

std::string U32(std::uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

TEST(ReportImport, PropertyComesFromOwnLineThenDefaultBlockThenAccess) {
  const std::string list =
      "        Begin Label\n            FontName =\"Times New Roman\"\n            FontSize =12\n"
      "            BackStyle =0\n        End\n" +
      DetailWith("                Begin Label\n                    FontSize =22\n                    Name =\"lbl\"\n"
                 "                End\n                Begin TextBox\n                    Name =\"txt\"\n"
                 "                    ControlSource =\"F\"\n                End\n");
  const ImportedReport modern = Import(Export("", list, 20));
  const LayoutBlock* lbl = Block(modern.report, "lbl");
  EXPECT_EQ(Value(lbl, "FontSize"), "22");                  // own line
  EXPECT_EQ(Value(lbl, "FontName"), "Times New Roman");     // default block
  EXPECT_EQ(Value(lbl, "FontWeight"), "400");               // Access
  EXPECT_EQ(Value(lbl, "BackStyle"), "0");
  EXPECT_EQ(Value(lbl, "BorderStyle"), "0");                // labels have no border
  const LayoutBlock* txt = Block(modern.report, "txt");
  EXPECT_EQ(Value(txt, "FontName"), "Calibri");             // Access 2007+ theme font
  EXPECT_EQ(Value(txt, "FontSize"), "11");
  EXPECT_EQ(Value(txt, "BackStyle"), "1");
  EXPECT_EQ(Value(txt, "BorderStyle"), "1");
  const ImportedReport old = Import(Export("", list, 17));
  EXPECT_EQ(Value(Block(old.report, "txt"), "FontName"), "Arial");
  EXPECT_EQ(Value(Block(old.report, "txt"), "FontSize"), "8");
}

TEST(ReportImport, DisplayFormatsOfTextBoxesFromTheirOwnLineOrTheDefaultBlock) {
  const std::string list =
      "        Begin TextBox\n            Format =\"Standard\"\n        End\n" +
      DetailWith("                Begin TextBox\n                    Name =\"txtOwn\"\n"
                 "                    ControlSource =\"F\"\n"
                 "                    Format =\"#,##0.00\\\" F\\\";-#,##0.00\\\" F\\\" \"\n"
                 "                    DecimalPlaces =0\n                End\n"
                 "                Begin TextBox\n                    Name =\"txtDefault\"\n"
                 "                    ControlSource =\"G\"\n                    DecimalPlaces =255\n"
                 "                End\n"
                 "                Begin Label\n                    Name =\"lbl\"\n                End\n");
  const ImportedReport r = Import(Export("", list, 20));
  const LayoutBlock* own = Block(r.report, "txtOwn");
  EXPECT_EQ(Value(own, "Format"), "#,##0.00\" F\";-#,##0.00\" F\" ");  // quotes read back, blank kept
  EXPECT_EQ(Value(own, "DecimalPlaces"), "0");
  const LayoutBlock* fromDefault = Block(r.report, "txtDefault");
  EXPECT_EQ(Value(fromDefault, "Format"), "Standard");
  EXPECT_EQ(Value(fromDefault, "DecimalPlaces"), "<absent>");  // 255 is Auto, Access's default
  EXPECT_EQ(Value(Block(r.report, "lbl"), "Format"), "<absent>");
  // Without a format anywhere, the layout has no line for it.
  const ImportedReport bare = Import(Export("", DetailWith("                Begin TextBox\n"
                                                           "                    Name =\"txt\"\n"
                                                           "                    ControlSource =\"F\"\n"
                                                           "                End\n"),
                                            20));
  EXPECT_EQ(Value(Block(bare.report, "txt"), "Format"), "<absent>");
  EXPECT_EQ(Value(Block(bare.report, "txt"), "DecimalPlaces"), "<absent>");
}

struct BorderCase {
  const char* name;
  const char* lines;
  const char* borderStyle;
  // Test titles show the case by its name.
  friend void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }
};

class Borders : public ::testing::TestWithParam<BorderCase> {};

TEST_P(Borders, BecomeTheConvertersBorderStyle) {
  const ImportedReport r = Import(Export(
      "", DetailWith(std::string("                Begin Rectangle\n                    Name =\"box\"\n") +
                     GetParam().lines + "                End\n")));
  EXPECT_EQ(Value(Block(r.report, "box"), "BorderStyle"), GetParam().borderStyle);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, Borders,
    ::testing::Values(BorderCase{"SolidByDefault", "", "1"},
                      BorderCase{"Transparent", "OldBorderStyle =0\n", "0"},
                      BorderCase{"Solid", "BorderLineStyle =0\n", "1"},
                      BorderCase{"Dashes", "BorderLineStyle =1\n", "2"},
                      BorderCase{"Dots", "BorderLineStyle =3\n", "4"},
                      BorderCase{"DoubleSolid", "BorderLineStyle =7\n", "8"},
                      BorderCase{"TransparentWinsOverTheLineStyle", "OldBorderStyle =0\nBorderLineStyle =3\n", "0"},
                      BorderCase{"AnOldExportsLineStyle", "OldBorderStyle =4\n", "4"},
                      BorderCase{"PlainBorderStyleAsItIs", "BorderStyle =6\n", "6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportImport, ReportPropertiesFromRecordSourceFilterSortAndPrinterBlobs) {
  std::string devModeW(220, '\0');
  devModeW[72] = 1;  // DM_ORIENTATION
  devModeW[76] = 2;  // landscape
  std::string devMode(156, '\0');
  devMode[40] = 1;
  devMode[44] = 1;  // portrait: the wide blob wins
  const std::string mip = U32(720) + U32(480) + U32(840) + U32(360) + std::string(40, '\0');
  const std::string report =
      "    FilterOn = NotDefault\n    OrderByOn = NotDefault\n"
      "    RecordSource =\"SELECT * FROM [Orders] WHERE \\\"x\\\" = 1 AND Name LIKE \\\"A*\"\n"
      "        \"\\\";\"\n"
      "    Filter =\"[ShipCountry] = \\\"Germany\\\"\"\n"
      "    OrderBy =\"[Orders].[Freight] DESC, [CustomerID]\"\n"
      "    PrtMip = Begin\n" + Hex(mip) + "    End\n"
      "    PrtDevMode = Begin\n" + Hex(devMode) + "    End\n"
      "    PrtDevModeW = Begin\n" + Hex(devModeW) + "    End\n";
  const std::string levels =
      "        Begin BreakLevel\n            ControlSource =\"Country\"\n        End\n"
      "        Begin BreakLevel\n            SortOrder = NotDefault\n            ControlSource =\"[City]\"\n        End\n"
      "        Begin BreakLevel\n            ControlSource =\"=Len([Name])\"\n        End\n";
  const ImportedReport r = Import(Export(report, levels));
  const LayoutBlock& b = r.report;
  EXPECT_EQ(Value(&b, "RecordSource"), "SELECT * FROM [Orders] WHERE \"x\" = 1 AND Name LIKE \"A*\";");
  EXPECT_EQ(Value(&b, "DataSource"), "ODBC:Northwind");
  EXPECT_EQ(Value(&b, "RecordFilter"), "[ShipCountry] = \"Germany\"");
  EXPECT_EQ(Value(&b, "RecordSortFields"), "Country,City DESC,Orders.Freight DESC,CustomerID");
  EXPECT_EQ(Value(&b, "PaperOrientation"), "Landscape");
  EXPECT_EQ(Value(&b, "LeftMargin"), "720");
  EXPECT_EQ(Value(&b, "TopMargin"), "480");
  EXPECT_EQ(Value(&b, "RightMargin"), "840");
  EXPECT_EQ(Value(&b, "BottomMargin"), "360");
  EXPECT_EQ(r.summary.sortOnlyLevels, 3);
  ASSERT_FALSE(r.summary.notes.empty());
  EXPECT_NE(r.summary.notes.back().find("=Len([Name])"), std::string::npos);

  // Without FilterOn, OrderByOn, blobs and a data source name.
  const ImportedReport bare = Import(Export("    Filter =\"x=1\"\n    OrderBy =\"Name\"\n", ""), "");
  EXPECT_EQ(Value(&bare.report, "RecordFilter"), "<absent>");
  EXPECT_EQ(Value(&bare.report, "RecordSortFields"), "<absent>");
  EXPECT_EQ(Value(&bare.report, "PaperOrientation"), "<absent>");
  EXPECT_EQ(Value(&bare.report, "LeftMargin"), "<absent>");
  EXPECT_EQ(Value(&bare.report, "DataSource"), "<absent>");

  // Items across, as on a sheet of labels.
  std::string labels = mip;
  labels[32] = 2;
  const ImportedReport sheet = Import(Export("    PrtMip = Begin\n" + Hex(labels) + "    End\n", ""));
  EXPECT_EQ(Value(&sheet.report, "Columns"), "2");

  // The narrow blob alone.
  const ImportedReport narrow = Import(Export("    PrtDevMode = Begin\n" + Hex(devMode) + "    End\n", ""));
  EXPECT_EQ(Value(&narrow.report, "PaperOrientation"), "Portrait");
}

struct PaperCase {
  const char* name;
  bool wide;
  std::uint32_t fields;
  int code, tenthsLong, tenthsWide;
  const char* width;   // the layout's PaperWidth, "<absent>" for none
  const char* height;
  friend void PrintTo(const PaperCase& c, std::ostream* out) { *out << c.name; }
};

class Paper : public ::testing::TestWithParam<PaperCase> {};

// dmPaperSize when dmFields marks it, else the blob's own width and length.
TEST_P(Paper, ComesFromThePrinterSettings) {
  const PaperCase& c = GetParam();
  const std::size_t fields = c.wide ? 72 : 40;
  std::string blob(c.wide ? 220 : 156, '\0');
  for (int i = 0; i < 4; ++i) blob[fields + static_cast<std::size_t>(i)] = static_cast<char>(c.fields >> (8 * i));
  for (const auto& [at, value] : {std::pair{fields + 6, c.code}, {fields + 8, c.tenthsLong}, {fields + 10, c.tenthsWide}}) {
    blob[at] = static_cast<char>(value & 0xFF);
    blob[at + 1] = static_cast<char>(value >> 8);
  }
  const ImportedReport r =
      Import(Export(std::string("    ") + (c.wide ? "PrtDevModeW" : "PrtDevMode") + " = Begin\n" + Hex(blob) + "    End\n", ""));
  EXPECT_EQ(Value(&r.report, "PaperWidth"), c.width);
  EXPECT_EQ(Value(&r.report, "PaperHeight"), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, Paper,
    ::testing::Values(PaperCase{"LetterAsKallalsExportsHaveIt", true, 0x384ff03, 1, 2794, 2159, "12240", "15840"},
                      PaperCase{"A4", true, 0x3, 9, 2970, 2100, "11906", "16838"},
                      PaperCase{"A4InTheNarrowBlob", false, 0x3, 9, 0, 0, "11906", "16838"},
                      PaperCase{"Legal", true, 0x2, 5, 0, 0, "12240", "20160"},
                      PaperCase{"A5", true, 0x2, 11, 0, 0, "8391", "11906"},
                      PaperCase{"EnvelopeDL", true, 0x2, 27, 0, 0, "6236", "12472"},
                      PaperCase{"UnknownCodeTakesItsOwnSize", true, 0x2, 256, 2000, 1000, "5669", "11339"},
                      PaperCase{"UnmarkedCodeTakesItsOwnSize", true, 0x1, 9, 2794, 2159, "12240", "15840"},
                      PaperCase{"NoPaperAtAll", true, 0x1, 0, 0, 0, "<absent>", "<absent>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportImport, OnOffControlsShowTheirSourceOrTheirGroupsValue) {
  const std::string controls =
      "                Begin CheckBox\n                    Name =\"chkPaid\"\n                    Left =100\n"
      "                    ControlSource =\"Paid\"\n                    TripleState = NotDefault\n"
      "                    BorderColor =255\n                End\n"
      "                Begin CheckBox\n                    Name =\"chkLoose\"\n                End\n"
      "                Begin OptionGroup\n                    Name =\"grpShip\"\n                    Width =2000\n"
      "                    Height =900\n                    ControlSource =\"ShipVia\"\n                    Begin\n"
      "                        Begin OptionButton\n                            Name =\"optAir\"\n"
      "                            OptionValue =2\n                            Begin\n"
      "                                Begin Label\n                                    Name =\"lblAir\"\n"
      "                                End\n                            End\n                        End\n"
      "                        Begin ToggleButton\n                            Name =\"tglFirst\"\n"
      "                            Caption =\"Road\"\n                        End\n"
      "                    End\n                End\n"
      "                Begin Chart\n                    Name =\"graph\"\n                    OldBorderStyle =0\n"
      "                    Width =3000\n                End\n"
      "                Begin BoundObjectFrame\n                    Name =\"photo\"\n"
      "                    ControlSource =\"Photo\"\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  // A chart and an OLE object print their frame, noted as passed over.
  EXPECT_EQ(Value(Block(r.report, "graph"), "BorderStyle"), "1");
  EXPECT_EQ(Value(Block(r.report, "graph"), "Width"), "3000");
  const std::vector<std::string> frameNotes = {"chart graph is passed over: its frame prints empty",
                                               "object frame photo (showing \"Photo\") is passed over: its frame prints empty"};
  for (const std::string& note : frameNotes)
    EXPECT_NE(std::find(r.summary.notes.begin(), r.summary.notes.end(), note), r.summary.notes.end()) << note;
  const LayoutBlock* paid = Block(r.report, "chkPaid");
  EXPECT_EQ(Value(paid, "ControlSource"), "Paid");
  EXPECT_EQ(Value(paid, "OptionValue"), "<absent>");
  EXPECT_EQ(Value(paid, "TripleState"), "-1");
  EXPECT_EQ(Value(paid, "BorderColor"), "255");
  EXPECT_EQ(Value(paid, "Width"), "260");  // the size of a new check box
  EXPECT_EQ(Value(paid, "Height"), "240");
  EXPECT_EQ(Value(Block(r.report, "chkLoose"), "ControlSource"), "<absent>");
  EXPECT_EQ(Value(Block(r.report, "grpShip"), "ControlSource"), "ShipVia");
  EXPECT_EQ(Value(Block(r.report, "grpShip"), "BorderStyle"), "1");
  const LayoutBlock* air = Block(r.report, "optAir");
  EXPECT_EQ(Value(air, "ControlSource"), "ShipVia");
  EXPECT_EQ(Value(air, "OptionValue"), "2");
  EXPECT_EQ(Value(air, "TripleState"), "<absent>");
  EXPECT_EQ(Value(Block(r.report, "lblAir"), "ControlSource"), "<absent>");
  const LayoutBlock* road = Block(r.report, "tglFirst");
  EXPECT_EQ(Value(road, "ControlSource"), "ShipVia");
  EXPECT_EQ(Value(road, "OptionValue"), "1");  // Access's number for the first control of a group
  EXPECT_EQ(Value(road, "Caption"), "Road");
  bool unboundNoted = false;
  for (const std::string& note : r.summary.notes) unboundNoted = unboundNoted || note == "checkbox chkLoose is unbound: the converter creates nothing for it";
  EXPECT_TRUE(unboundNoted) << ::testing::PrintToString(r.summary.notes);
  EXPECT_TRUE(r.summary.passedOverKinds.empty());
}

TEST(ReportImport, SectionsByBlockKindAndGroupsByLevel) {
  const std::string list =
      "        Begin BreakLevel\n            ControlSource =\"Region\"\n        End\n"  // sort-only
      "        Begin BreakLevel\n            GroupHeader = NotDefault\n            GroupFooter = NotDefault\n"
      "            SortOrder = NotDefault\n            ControlSource =\"Country\"\n        End\n"
      "        Begin BreakLevel\n            GroupFooter = NotDefault\n            GroupOn =2\n"
      "            ControlSource =\"OrderDate\"\n        End\n"
      "        Begin FormHeader\n            Height =100\n            Name =\"EntêteÉtat\"\n"
      "            KeepTogether = NotDefault\n            ForceNewPage =1\n        End\n"
      "        Begin PageHeader\n            Height =200\n            Visible = NotDefault\n        End\n"
      "        Begin BreakHeader\n            Height =300\n            BreakLevel =1\n            ForceNewPage =3\n"
      "        End\n"
      "        Begin Section\n            Height =400\n            BackColor =255\n        End\n"
      "        Begin BreakFooter\n            Height =500\n            BreakLevel =2\n            ForceNewPage =2\n"
      "        End\n"
      "        Begin BreakFooter\n            Height =600\n            BreakLevel =1\n        End\n"
      "        Begin PageFooter\n            Height =700\n        End\n"
      "        Begin FormFooter\n            Height =800\n        End\n";
  const ImportedReport r = Import(Export("", list));
  std::vector<std::string> names;
  for (const LayoutBlock& b : r.report.children) names.push_back(b.kind + " " + b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Group GroupLevel1", "Group GroupLevel2", "Sort SortLevel1",
                                             "Section ReportHeader",
                                             "Section PageHeader", "Section GroupLevelHeader1", "Section ReportDetail",
                                             "Section GroupLevelFooter2", "Section GroupLevelFooter1",
                                             "Section PageFooter", "Section ReportFooter"}));
  const LayoutBlock* g1 = Block(r.report, "GroupLevel1");
  EXPECT_EQ(Value(g1, "Field"), "Country");
  EXPECT_EQ(Value(g1, "Order"), "Descending");
  EXPECT_EQ(Value(Block(r.report, "GroupLevel2"), "Field"), "=Year([OrderDate])");
  EXPECT_EQ(Value(Block(r.report, "GroupLevel2"), "Order"), "Ascending");
  const LayoutBlock* rh = Block(r.report, "ReportHeader");
  EXPECT_EQ(Value(rh, "KeepTogether"), "-1");
  EXPECT_EQ(Value(rh, "ForceNewPage"), "Before");
  EXPECT_EQ(Value(Block(r.report, "PageHeader"), "Visible"), "0");
  EXPECT_EQ(Value(Block(r.report, "GroupLevelHeader1"), "ForceNewPage"), "Both");
  EXPECT_EQ(Value(Block(r.report, "GroupLevelFooter2"), "ForceNewPage"), "After");
  EXPECT_EQ(Value(Block(r.report, "GroupLevelFooter1"), "ForceNewPage"), "<absent>");
  EXPECT_EQ(Value(Block(r.report, "ReportDetail"), "BackColor"), "255");
  EXPECT_EQ(Value(Block(r.report, "ReportDetail"), "KeepTogether"), "0");
  EXPECT_EQ(Value(Block(r.report, "SortLevel1"), "Field"), "Region");
  EXPECT_EQ(Value(Block(r.report, "SortLevel1"), "BeforeGroup"), "1");
  EXPECT_EQ(Value(&r.report, "RecordSortFields"), "<absent>");
  EXPECT_EQ(r.summary.sections, 8);
  EXPECT_EQ(r.summary.groups, 2);
  EXPECT_EQ(r.summary.sortOnlyLevels, 1);
}

TEST(ReportImport, GroupsBeyondTheFifthOnlySortAndTheirSectionsAreLeftOut) {
  std::string list;
  for (int i = 0; i < 6; ++i) {
    list += "        Begin BreakLevel\n            GroupHeader = NotDefault\n            ControlSource =\"F" +
            std::to_string(i) + "\"\n        End\n";
  }
  for (int i = 0; i < 6; ++i) {
    list += "        Begin BreakHeader\n            BreakLevel =" + std::to_string(i) +
            "\n            Begin\n                Begin Label\n                    Name =\"l" + std::to_string(i) +
            "\"\n                End\n            End\n        End\n";
  }
  const ImportedReport r = Import(Export("", list));
  EXPECT_EQ(r.summary.groups, 5);
  EXPECT_EQ(r.summary.sections, 5);
  EXPECT_EQ(Value(&r.report, "RecordSortFields"), "F5");
  EXPECT_EQ(Block(r.report, "l5"), nullptr);
  std::string notes;
  for (const std::string& n : r.summary.notes) notes += n + "\n";
  EXPECT_NE(notes.find("more than 5 groups"), std::string::npos) << notes;
  EXPECT_NE(notes.find("1 controls are left out"), std::string::npos) << notes;
}

// Access sorts by the levels in their order: a sort-only level before a
// grouping level must reach the converter as sorting ahead of that group,
// one after every group as a record sort field.
struct LevelOrderCase {
  const char* name;
  std::vector<std::string> levels;  // "G:Field" groups, "S:Field" only sorts, "S-:Field" descending
  std::vector<std::string> sorts;   // the Sort blocks: "Field Order BeforeGroup"
  const char* recordSortFields;
  const char* note;  // a note expected, or ""
  friend void PrintTo(const LevelOrderCase& c, std::ostream* out) { *out << c.name; }
};

class LevelOrder : public ::testing::TestWithParam<LevelOrderCase> {};

TEST_P(LevelOrder, SortOnlyLevelsKeepTheirPlaceAmongTheGroups) {
  const LevelOrderCase& c = GetParam();
  std::string list;
  for (const std::string& level : c.levels) {
    const std::size_t colon = level.find(':');
    const std::string kind = level.substr(0, colon);
    list += "        Begin BreakLevel\n";
    if (kind == "G") list += "            GroupHeader = NotDefault\n";
    if (kind == "S-") list += "            SortOrder = NotDefault\n";
    list += "            ControlSource =\"" + level.substr(colon + 1) + "\"\n        End\n";
  }
  const ImportedReport r = Import(Export("", list));
  std::vector<std::string> sorts;
  for (const LayoutBlock& b : r.report.children) {
    if (b.kind == "Group") {
      EXPECT_TRUE(sorts.empty()) << "a Group block after a Sort block: " << b.name;
    }
    if (b.kind != "Sort") continue;
    sorts.push_back(Value(&b, "Field") + " " + Value(&b, "Order") + " " + Value(&b, "BeforeGroup"));
    EXPECT_EQ(b.name, "SortLevel" + std::to_string(sorts.size()));
  }
  EXPECT_EQ(sorts, c.sorts);
  EXPECT_EQ(Value(&r.report, "RecordSortFields"), c.recordSortFields);
  std::string notes;
  for (const std::string& n : r.summary.notes) notes += n + "\n";
  if (*c.note) {
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  }
  EXPECT_EQ(notes.find("sorts by the groups first"), std::string::npos) << notes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelOrder,
    ::testing::Values(
        LevelOrderCase{"SortBeforeTheOnlyGroup", {"S:CODE", "G:NAMES"}, {"CODE Ascending 1"}, "<absent>", ""},
        LevelOrderCase{"SortBetweenGroupsAndAfterThem",
                       {"G:Region", "S-:[Code]", "G:City", "S:Name"},
                       {"Code Descending 2"},
                       "Name",
                       ""},
        LevelOrderCase{"SortsAfterEveryGroupStayRecordSortFields", {"G:A", "S:B", "S-:C"}, {}, "B,C DESC", ""},
        LevelOrderCase{"TwoSortsBeforeOneGroup", {"S:A", "S-:B", "G:C"}, {"A Ascending 1", "B Descending 1"},
                       "<absent>", ""},
        LevelOrderCase{"AnExpressionBeforeAGroupIsLeftOut", {"S:=Len([A])", "G:B"}, {}, "<absent>",
                       "sort on the expression \"=Len([A])\" left out"},
        LevelOrderCase{"NoGroupAtAll", {"S:A", "S:B"}, {}, "A,B", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroupOnCase {
  const char* name;
  const char* source;
  int groupOn;
  int interval;
  const char* field;
  // Test titles show the case by its name.
  friend void PrintTo(const GroupOnCase& c, std::ostream* out) { *out << c.name; }
};

class GroupOn : public ::testing::TestWithParam<GroupOnCase> {};

TEST_P(GroupOn, BecomesAnExpressionTheConverterTranslates) {
  std::string field;
  EXPECT_EQ(GroupField(GetParam().source, GetParam().groupOn, GetParam().interval, field), GetParam().groupOn <= 9);
  EXPECT_EQ(field, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupOn,
    ::testing::Values(GroupOnCase{"EachValueOfAField", "Date envoi", 0, 1, "Date envoi"},
                      GroupOnCase{"EachValueOfAnExpression", "=Year([D])", 0, 1, "=Year([D])"},
                      GroupOnCase{"PrefixCharacters", "Name", 1, 2, "=Left([Name],2)"},
                      GroupOnCase{"Year", "D", 2, 1, "=Year([D])"},
                      GroupOnCase{"FiveYears", "D", 2, 5, "=Int(Year([D])/5)*5"},
                      GroupOnCase{"Quarter", "D", 3, 1, "=Year([D])*100+DatePart(\"q\",[D])"},
                      GroupOnCase{"Month", "D", 4, 1, "=Year([D])*100+Month([D])"},
                      GroupOnCase{"ThreeMonths", "D", 4, 3, "=Year([D])*100+Int((Month([D])-1)/3)*3+1"},
                      GroupOnCase{"Week", "D", 5, 1, "=Year([D])*100+DatePart(\"ww\",[D])"},
                      GroupOnCase{"Day", "D", 6, 1, "=DateValue([D])"},
                      GroupOnCase{"SevenDays", "D", 6, 7, "=Int(CLng(DateValue([D]))/7)*7"},
                      GroupOnCase{"Hour", "D", 7, 1, "=DateValue([D])+TimeSerial(Hour([D]),0,0)"},
                      GroupOnCase{"FifteenMinutes", "D", 8, 15,
                                  "=DateValue([D])+TimeSerial(Hour([D]),Int(Minute([D])/15)*15,0)"},
                      GroupOnCase{"Interval", "Amount", 9, 1000, "=Int([Amount]/1000)*1000"},
                      GroupOnCase{"IntervalOfAnExpression", "=[A]+[B]", 9, 10, "=Int(([A]+[B])/10)*10"},
                      GroupOnCase{"IntervalZeroIsOne", "[Montant]", 9, 0, "=Int([Montant]/1)*1"},
                      GroupOnCase{"UnknownGroupOnKeepsTheField", "X", 12, 1, "X"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportImport, ControlsAreFlattenedInFileOrderWithTheirOwnKinds) {
  const std::string controls =
      "                Begin TextBox\n                    Left =2400\n                    Name =\"applType\"\n"
      "                    ControlSource =\"applType\"\n                    Begin\n"
      "                        Begin Label\n                            Left =780\n"
      "                            Name =\"Label1\"\n                            Caption =\"Appliance Type\"\n"
      "                        End\n                    End\n                End\n"
      "                Begin OptionGroup\n                    Name =\"grp\"\n                    Begin\n"
      "                        Begin OptionButton\n                            OptionValue =1\n"
      "                            Name =\"opt1\"\n                            Begin\n"
      "                                Begin Label\n                                    Name =\"lblOpt1\"\n"
      "                                End\n                            End\n                        End\n"
      "                    End\n                End\n"
      "                Begin Subform\n                    Name =\"sub\"\n"
      "                    SourceObject =\"Report.Sous-état ventes\"\n"
      "                    LinkMasterFields =\"[Code catégorie]\"\n                    LinkChildFields =\"A;B\"\n"
      "                End\n"
      "                Begin Subform\n                    Name =\"sub2\"\n"
      "                    SourceObject =\"Report.Shifts\"\n"
      "                    LinkMasterFields =\"[ID]; [startdate]\"\n"
      "                    LinkChildFields =\"[Employee ID];start date\"\n"
      "                End\n"
      "                Begin Subform\n                    Name =\"frm\"\n                    SourceObject =\"Form.X\"\n"
      "                End\n"
      "                Begin Line\n                    LineSlant = NotDefault\n                    Width =100\n"
      "                    Height =100\n                    Name =\"diag\"\n                End\n"
      "                Begin PageBreak\n                    Top =480\n                    Name =\"pb\"\n                End\n"
      "                Begin Label\n                    Name =\"Text 12\"\n                End\n"
      "                Begin Label\n                    Name =\"Text_12\"\n                End\n"
      "                Begin CheckBox\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  const LayoutBlock& detail = r.report.children.at(0);
  std::vector<std::string> order;
  for (const LayoutBlock& c : detail.children) order.push_back(c.kind + " " + c.name);
  EXPECT_EQ(order, (std::vector<std::string>{"TextBox applType", "Label Label1", "OptionGroup grp",
                                             "OptionButton opt1", "Label lblOpt1", "SubReport sub", "SubReport sub2",
                                             "Subform frm",
                                             "Line diag", "PageBreak pb", "Label Text_12", "Label Text_12_2",
                                             "CheckBox CheckBox"}));
  EXPECT_EQ(Value(Block(r.report, "Label1"), "Left"), "780");
  EXPECT_EQ(Value(Block(r.report, "sub"), "SourceObject"), "Report.Sous-état ventes");
  EXPECT_EQ(Value(Block(r.report, "sub"), "LinkMasterFields"), "Code catégorie");
  EXPECT_EQ(Value(Block(r.report, "sub"), "LinkChildFields"), "A;B");
  EXPECT_EQ(Value(Block(r.report, "sub2"), "LinkMasterFields"), "ID;startdate");
  EXPECT_EQ(Value(Block(r.report, "sub2"), "LinkChildFields"), "Employee ID;start date");
  EXPECT_EQ(Value(Block(r.report, "diag"), "LineSlant"), "-1");
  EXPECT_EQ(Value(Block(r.report, "pb"), "Top"), "480");
  EXPECT_EQ(r.subreports, (std::vector<std::string>{"Sous-état ventes", "Shifts"}));
  EXPECT_EQ(r.summary.controlsByKind.at("Label"), 4);
  EXPECT_EQ(r.summary.passedOverKinds.at("Subform"), 1);
  EXPECT_EQ(r.summary.passedOverKinds.count("OptionButton"), 0u);
  EXPECT_EQ(r.summary.passedOverKinds.count("PageBreak"), 0u);
}

TEST(ReportImport, TextValuesAreQuotedWholeAndLineBreaksBecomeBlanks) {
  const std::string controls =
      "                Begin TextBox\n                    Name =\"txtPage\"\n"
      "                    ControlSource =\"=\\\"Page \\\" & [Page] & \\\" of \\\" & [Pages]\"\n                End\n"
      "                Begin Label\n                    Name =\"lblNote\"\n"
      "                    Caption =\"one\\015\\012two\\012three _\"\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  const std::string layout = WriteLayout(r);
  EXPECT_NE(layout.find("\r\n            ControlSource = \"=\"Page \" & [Page] & \" of \" & [Pages]\"\r\n"),
            std::string::npos)
      << layout;
  EXPECT_NE(layout.find("            Caption = \"one two three _\"\r\n"), std::string::npos) << layout;
  EXPECT_EQ(layout.rfind("Version = 20\r\nBegin Report rptTest\r\n", 0), 0u);
  ASSERT_EQ(r.summary.changed.size(), 1u);
  EXPECT_EQ(r.summary.changed[0], "lblNote.Caption: 2 line breaks became blanks");
}

TEST(ReportImport, ColoursNegativeValuesBecomeRgb) {
  const std::string controls =
      "                Begin Label\n                    Name =\"a\"\n                    ForeColor =-2147483640\n"
      "                    BackColor =-2147483643\n                    BorderColor =-1\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  EXPECT_EQ(Value(Block(r.report, "a"), "ForeColor"), "0");          // COLOR_WINDOWTEXT
  EXPECT_EQ(Value(Block(r.report, "a"), "BackColor"), "16777215");   // COLOR_WINDOW
  EXPECT_EQ(Value(Block(r.report, "a"), "BorderColor"), "0");        // no fixed value: the default
  EXPECT_EQ(r.summary.changed.size(), 3u);
}

TEST(ReportImport, PictureDataBecomesABitmapFileWithItsHeader) {
  // A 2 x 2 bitmap of 4 bits per pixel with a 16-colour palette.
  std::string dib = U32(40) + U32(2) + U32(2) + std::string("\x01\x00\x04\x00", 4) + U32(0) + U32(8) +
                    U32(2835) + U32(2835) + U32(0) + U32(0);
  dib += std::string(16 * 4, '\x11');
  dib += std::string(8, '\x22');
  const std::string controls = "                Begin Image\n                    Name =\"Logo\"\n"
                               "                    PictureData = Begin\n" + Hex(dib) +
                               "                    End\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  ASSERT_EQ(r.pictures.size(), 1u);
  const PictureOutput& bmp = r.pictures[0];
  EXPECT_EQ(bmp.fileName, "rptTest_Logo.bmp");
  ASSERT_EQ(bmp.bytes.size(), 14 + dib.size());
  EXPECT_EQ(bmp.bytes.substr(0, 2), "BM");
  EXPECT_EQ(bmp.bytes.substr(2, 4), U32(static_cast<std::uint32_t>(14 + dib.size())));
  EXPECT_EQ(bmp.bytes.substr(10, 4), U32(14 + 40 + 64));  // pixels start after header and palette
  EXPECT_EQ(bmp.bytes.substr(14), dib);
  const LayoutBlock* logo = Block(r.report, "Logo");
  EXPECT_EQ(Value(logo, "Picture"), "rptTest_Logo.bmp");
  EXPECT_EQ(Value(logo, "ImageWidth"), "40");  // 2 pixels at 72 dots per inch (2835 per metre)
  EXPECT_EQ(Value(logo, "SizeMode"), "0");
  EXPECT_EQ(Value(logo, "PictureAlignment"), "2");
  for (const std::string& note : r.summary.notes) EXPECT_EQ(note.find("Logo"), std::string::npos) << note;

  // Pixels cut short are written as they are and reported.
  const PictureFile cut = PictureFromPictureData(dib.substr(0, dib.size() - 4));
  EXPECT_NE(cut.problem.find("cut short"), std::string::npos);
}

TEST(ReportImport, ImageDataIsWrittenAsItsOwnFileType) {
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) + std::string("\0\0\0\x30", 4) +
                    std::string("\0\0\0\x18", 4) + std::string(5, '\0');
  const std::string controls = "                Begin Image\n                    Name =\"Auto Logo0\"\n"
                               "                    ImageData = Begin\n" + Hex(png) +
                               "                    End\n                End\n"
                               "                Begin Image\n                    Name =\"Linked\"\n"
                               "                    Picture =\"C:\\\\img\\\\a.png\"\n                End\n";
  const ImportedReport r = Import(Export("", DetailWith(controls)));
  ASSERT_EQ(r.pictures.size(), 1u);
  EXPECT_EQ(r.pictures[0].fileName, "rptTest_Auto_Logo0.png");
  EXPECT_EQ(r.pictures[0].bytes, png);
  EXPECT_EQ(Value(Block(r.report, "Auto_Logo0"), "ImageWidth"), "720");   // 48 px at 96 dpi
  EXPECT_EQ(Value(Block(r.report, "Auto_Logo0"), "ImageHeight"), "360");  // 24 px
  EXPECT_EQ(Value(Block(r.report, "Linked"), "Picture"), "C:\\img\\a.png");
  EXPECT_EQ(ImageExtension(std::string("GIF89a")), "gif");
  EXPECT_EQ(ImageExtension(std::string("\xFF\xD8\xFF\xE0", 4)), "jpg");
  EXPECT_EQ(ImageExtension(std::string("\xD7\xCD\xC6\x9A", 4)), "wmf");
  EXPECT_EQ(ImageExtension(std::string("nothing")), "");
}

}  // namespace
}  // namespace velmora::importer
