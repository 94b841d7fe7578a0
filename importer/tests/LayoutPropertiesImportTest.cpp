// What the export says of the layout of the pages: growth of subreports,
// sizes Access leaves out, groups without a header or footer, banded rows and
// repeated headers.
#include <gtest/gtest.h>

#include <string>

#include "importer/ReportImport.h"

namespace velmora::importer {
namespace {

ImportedReport Import(const std::string& list, int version = 20) {
  ImportOptions options;
  options.dsn = "Northwind";
  return ImportReport("Version =" + std::to_string(version) + "\nVersionRequired =20\nBegin Report\n    Begin\n" +
                          list + "    End\nEnd\n",
                      "rptTest", options);
}

std::string Detail(const std::string& sectionLines, const std::string& controls = "") {
  return "        Begin Section\n            Height =300\n" + sectionLines + "            Begin\n" + controls +
         "            End\n        End\n";
}

const LayoutBlock* Find(const LayoutBlock& parent, const std::string& name) {
  for (const LayoutBlock& b : parent.children) {
    if (b.name == name) return &b;
    if (const LayoutBlock* inner = Find(b, name)) return inner;
  }
  return nullptr;
}

std::string Value(const ImportedReport& r, const std::string& block, const std::string& property) {
  const LayoutBlock* b = Find(r.report, block);
  if (b == nullptr) return "<no block>";
  const LayoutProperty* p = b->Find(property);
  return p == nullptr ? "<absent>" : p->value;
}

TEST(LayoutPropertiesImport, ControlsTakeTheirSizeFromOwnLineDefaultBlockCacheThenAccess) {
  struct Case {
    const char* what;
    std::string defaults, control;
    const char* kind;
    const char* width;
    const char* height;
  };
  const std::string box = "                Begin TextBox\n                    Name =\"c\"\n"
                          "                    ControlSource =\"F\"\n";
  const Case cases[] = {
      {"own lines", "", box + "                    Width =900\n                    Height =400\n", "TextBox", "900",
       "400"},
      {"the default block's width, Access's text box height", "        Begin TextBox\n            Width =1701\n        End\n",
       box, "TextBox", "1701", "240"},
      {"the cached extent", "",
       box + "                    LayoutCachedLeft =60\n                    LayoutCachedTop =300\n"
             "                    LayoutCachedWidth =1140\n                    LayoutCachedHeight =540\n",
       "TextBox", "1080", "240"},
      {"a subreport with nothing", "",
       "                Begin Subform\n                    Name =\"c\"\n"
       "                    SourceObject =\"Report.rptSub\"\n",
       "SubReport", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportedReport r = Import(c.defaults + Detail("", c.control + "                End\n"));
    EXPECT_EQ(Find(r.report, "c")->kind, c.kind);
    EXPECT_EQ(Value(r, "c", "Width"), c.width);
    EXPECT_EQ(Value(r, "c", "Height"), c.height);
  }
}

TEST(LayoutPropertiesImport, ASubreportGrowsUnlessItsExportSaysOtherwise) {
  struct Case {
    const char* line;
    const char* canGrow;
  };
  const Case cases[] = {{"", "-1"}, {"                    CanGrow = NotDefault\n", "0"},
                        {"                    CanShrink = NotDefault\n", "-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ImportedReport r = Import(Detail("", "                Begin Subform\n                    Name =\"sub\"\n"
                                               "                    SourceObject =\"Report.rptSub\"\n" +
                                                   std::string(c.line) + "                End\n"));
    EXPECT_EQ(Value(r, "sub", "CanGrow"), c.canGrow);
  }
  // A text box still cannot grow unless its export says so.
  const ImportedReport text = Import(Detail("", "                Begin TextBox\n                    Name =\"t\"\n"
                                                "                    ControlSource =\"F\"\n                End\n"));
  EXPECT_EQ(Value(text, "t", "CanGrow"), "0");
}

TEST(LayoutPropertiesImport, AGroupSaysWhichOfItsSectionsAccessLacks) {
  struct Case {
    const char* flags;
    const char* header;
    const char* footer;
  };
  const Case cases[] = {
      {"            GroupHeader = NotDefault\n", "<absent>", "0"},
      {"            GroupFooter = NotDefault\n", "0", "<absent>"},
      {"            GroupHeader = NotDefault\n            GroupFooter = NotDefault\n", "<absent>", "<absent>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const ImportedReport r = Import("        Begin BreakLevel\n" + std::string(c.flags) +
                                    "            ControlSource =\"Country\"\n            KeepTogether =2\n        End\n" +
                                    Detail(""));
    EXPECT_EQ(Value(r, "GroupLevel1", "GroupHeader"), c.header);
    EXPECT_EQ(Value(r, "GroupLevel1", "GroupFooter"), c.footer);
    EXPECT_EQ(Value(r, "GroupLevel1", "KeepTogether"), "2");
  }
}

TEST(LayoutPropertiesImport, BandedRowsWhereTheAlternateColourDiffersFromTheBackColour) {
  struct Case {
    const char* what;
    const char* lines;
    int version;
    const char* alternate;
  };
  const Case cases[] = {
      {"Access 2007+ bands in grey by default", "", 20, "15921906"},
      {"older exports have no banding", "", 17, "<absent>"},
      {"white on white is no banding", "            AlternateBackColor =16777215\n", 20, "<absent>"},
      {"a colour of its own", "            AlternateBackColor =14277081\n", 20, "14277081"},
      {"a system colour without an RGB value", "            AlternateBackColor =-2147483607\n", 20, "<absent>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportedReport r = Import(Detail(c.lines), c.version);
    EXPECT_EQ(Value(r, "ReportDetail", "AlternateBackColor"), c.alternate);
  }
  // The page header prints once a page: never banded.
  const ImportedReport header = Import("        Begin PageHeader\n            Height =300\n        End\n");
  EXPECT_EQ(Value(header, "PageHeader", "AlternateBackColor"), "<absent>");
}

TEST(LayoutPropertiesImport, ARepeatedGroupHeaderSaysSo) {
  const ImportedReport r = Import(
      "        Begin BreakLevel\n            GroupHeader = NotDefault\n            ControlSource =\"Country\"\n"
      "        End\n        Begin BreakHeader\n            Height =300\n            RepeatSection = NotDefault\n"
      "        End\n" +
      Detail(""));
  EXPECT_EQ(Value(r, "GroupLevelHeader1", "RepeatSection"), "-1");
  EXPECT_EQ(Value(r, "ReportDetail", "RepeatSection"), "<absent>");
}

}  // namespace
}  // namespace velmora::importer
