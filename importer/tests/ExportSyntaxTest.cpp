// Reading the text export's syntax: values, strings, structured values,
// header and trailer, and the refusals with their line numbers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "importer/ExportSyntax.h"
#include "importer/ImportError.h"

namespace velmora::importer {
namespace {

std::string Wrap(const std::string& body) {
  return "Version =20\nVersionRequired =20\nBegin Report\n" + body + "End\n";
}

struct StringCase {
  const char* name;
  const char* lines;  // property lines of the report block
  const char* expected;
  // Test titles show the case by its name.
  friend void PrintTo(const StringCase& c, std::ostream* out) { *out << c.name; }
};

class StringValues : public ::testing::TestWithParam<StringCase> {};

TEST_P(StringValues, AreUnescapedAndJoined) {
  const ExportFile file = ParseExport(Wrap(GetParam().lines));
  const ExportProperty* p = file.report.Find("Caption");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value.kind, ExportValue::Kind::String);
  EXPECT_EQ(p->value.text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, StringValues,
    ::testing::Values(
        StringCase{"Plain", "    Caption =\"Sales\"\n", "Sales"},
        StringCase{"Empty", "    Caption =\"\"\n", ""},
        StringCase{"EscapedQuote", "    Caption =\"=Format(Date(),\\\"Medium Date\\\")\"\n",
                   "=Format(Date(),\"Medium Date\")"},
        StringCase{"EscapedBackslash", "    Caption =\"dd\\\\.mm\\\\.yyyy\"\n", "dd\\.mm\\.yyyy"},
        StringCase{"OctalLineBreak", "    Caption =\"one\\015\\012two\"\n", "one\r\ntwo"},
        StringCase{"OctalHighByteIsLatin1", "    Caption =\"caf\\351\"\n", "caf\xC3\xA9"},
        StringCase{"UnknownEscapeKept", "    Caption =\"a\\qb\"\n", "a\\qb"},
        StringCase{"SplitChunksJoined", "    Caption =\"SELECT a, b FROM \"\n        \"T WHERE \\\"x\\\"\"\n        \" = 1\"\n",
                   "SELECT a, b FROM T WHERE \"x\" = 1"},
        StringCase{"EscapeAtChunkEnd", "    Caption =\"a\\015\\012\"\n        \"b\"\n", "a\r\nb"},
        StringCase{"NonAscii", "    Caption =\"Récapitulatif Ā\"\n", "Récapitulatif Ā"},
        StringCase{"FirstOfTwoWins", "    Caption =\"first\"\n    Caption =\"second\"\n", "first"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportSyntax, ReadsHeaderValueKindsAndNesting) {
  const std::string text =
      "\n"
      "Version =20\nVersionRequired =20\nPublishOption =1\nChecksum =-1794622186\n"
      "Begin Report\n"
      "    FilterOn = NotDefault\n"
      "    Width =8625\n"
      "    ForeTint =75.0\n"
      "    PrtMip = Begin\n"
      "        0xd0020000e0010000 ,\n"
      "        0xE001\n"
      "    End\n"
      "    OnClickEmMacro = Begin\n"
      "        Version =196611\n"
      "        Begin\n"
      "            Action =\"OpenReport\"\n"
      "            Comment =\"a \"\n"
      "                \"b\"\n"
      "        End\n"
      "    End\n"
      "    Begin\n"
      "        Begin Label\n"
      "\n"
      "            FontSize =12\n"
      "        End\n"
      "        Begin Section\n"
      "            Height =300\n"
      "            Begin\n"
      "                Begin TextBox\n"
      "                    Name =\"txt\"\n"
      "                End\n"
      "            End\n"
      "        End\n"
      "    End\n"
      "End\n"
      "CodeBehindForm\n"
      "Attribute VB_GlobalNameSpace = False\n"
      "Begin Nonsense that is VBA text\n";
  const ExportFile file = ParseExport(text);
  ASSERT_EQ(file.header.size(), 4u);
  EXPECT_EQ(file.header[3].first, "Checksum");
  EXPECT_EQ(file.header[3].second, "-1794622186");
  EXPECT_EQ(file.report.Find("FilterOn")->value.kind, ExportValue::Kind::NotDefault);
  EXPECT_EQ(file.report.Find("width")->value.text, "8625");
  EXPECT_EQ(file.report.Find("ForeTint")->value.text, "75.0");
  const ExportValue& mip = file.report.Find("PrtMip")->value;
  EXPECT_EQ(mip.kind, ExportValue::Kind::Structure);
  EXPECT_EQ(mip.bytes, std::string("\xd0\x02\x00\x00\xe0\x01\x00\x00\xe0\x01", 10));
  const ExportValue& macro = file.report.Find("OnClickEmMacro")->value;
  ASSERT_NE(macro.nested, nullptr);
  EXPECT_EQ(macro.nested->Find("Version")->value.text, "196611");
  ASSERT_EQ(macro.nested->children.size(), 1u);
  EXPECT_EQ(macro.nested->children[0].Find("Comment")->value.text, "a b");
  ASSERT_EQ(file.report.children.size(), 1u);
  const ExportBlock& list = file.report.children[0];
  EXPECT_EQ(list.kind, "");
  ASSERT_EQ(list.children.size(), 2u);
  EXPECT_EQ(list.children[0].kind, "Label");
  EXPECT_EQ(list.children[1].children[0].children[0].Find("Name")->value.text, "txt");
  EXPECT_EQ(list.children[1].children[0].children[0].line, 30u);
}

TEST(ExportSyntax, CrLfAndLfGiveTheSameTree) {
  const std::string lf = Wrap("    Caption =\"a\"\n        \"b\"\n    Begin\n        Begin Label\n        End\n    End\n");
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const ExportFile a = ParseExport(lf), b = ParseExport(crlf);
  EXPECT_EQ(a.report.Find("Caption")->value.text, "ab");
  EXPECT_EQ(b.report.Find("Caption")->value.text, "ab");
  EXPECT_EQ(b.report.children[0].children[0].kind, "Label");
}

struct RefusalCase {
  const char* name;
  std::string text;
  std::int32_t number;
  const char* where;  // "line N" expected in the message
  const char* says;   // a part of the message
  // Test titles show the case by its name.
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheLineAndTheFault) {
  const RefusalCase& c = GetParam();
  try {
    ParseExport(c.text);
    FAIL() << "accepted";
  } catch (const ImportError& e) {
    EXPECT_EQ(e.number(), c.number) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, Refusals,
    ::testing::Values(
        RefusalCase{"Truncated", "Version =20\nBegin Report\n    Begin\n        Begin Section\n            Height =1\n",
                    import_errnum::kBadSyntax, "line 5", "opened at line 4"},
        RefusalCase{"EndTooMany", "Version =20\nBegin Report\n    Width =1\nEnd\nEnd\n", import_errnum::kBadSyntax,
                    "line 5", "End too many"},
        RefusalCase{"OddHex", Wrap("    PrtMip = Begin\n        0xabc\n    End\n"), import_errnum::kBadSyntax, "line 5",
                    "odd number"},
        RefusalCase{"BadHexDigit", Wrap("    PrtMip = Begin\n        0xzz\n    End\n"), import_errnum::kBadSyntax,
                    "line 5", "bad hex"},
        RefusalCase{"HexOutsideValue", Wrap("    0x00\n"), import_errnum::kBadSyntax, "line 4", "outside"},
        RefusalCase{"UnterminatedString", Wrap("    Caption =\"open\n"), import_errnum::kBadSyntax, "line 4",
                    "unterminated"},
        RefusalCase{"TextAfterString", Wrap("    Caption =\"a\" b\n"), import_errnum::kBadSyntax, "line 4",
                    "after the closing quote"},
        RefusalCase{"NotAPropertyLine", Wrap("    this is prose\n"), import_errnum::kBadSyntax, "line 4",
                    "expected a property line"},
        RefusalCase{"Form", "Version =20\nVersionRequired =20\nBegin Form\nEnd\n", import_errnum::kNotAReport,
                    "line 3", "a form export"},
        RefusalCase{"Layout", "Version = 20\r\nBegin Report rptX\r\nEnd\r\n", import_errnum::kNotAReport, "line 2",
                    "a layout"},
        RefusalCase{"Module", "Attribute VB_Name = \"Module1\"\nOption Compare Database\n", import_errnum::kNotAReport,
                    "line 1", "VBA module"},
        RefusalCase{"Query", "Operation =1\nOption =0\n", import_errnum::kNotAReport, "line 1", "query"},
        RefusalCase{"Macro", "Version =196611\nColumnsShown =0\nBegin\nEnd\n", import_errnum::kNotAReport, "line 2",
                    "ColumnsShown"},
        RefusalCase{"Prose", "Dear reader,\nthis is a letter.\n", import_errnum::kNotAReport, "line 1", "Dear reader"},
        RefusalCase{"NestedTooDeep",
                    [] {
                      std::string deep = "Version =20\nBegin Report\n";
                      for (int i = 0; i < 300; ++i) deep += "Begin\n";
                      return deep;
                    }(),
                    import_errnum::kBadSyntax, "line 203", "nested more than 200 deep"},
        RefusalCase{"Empty", "", import_errnum::kNotAReport, "line 0", "no \"Begin Report\""},
        RefusalCase{"HeaderOnly", "Version =20\nVersionRequired =20\n", import_errnum::kNotAReport, "line 2",
                    "no \"Begin Report\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::importer
