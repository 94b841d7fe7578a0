// The same report as UTF-16LE with a byte-order mark and CR LF (what Access
// 2007+ writes), as Windows-1252 with CR LF (older Access), and as UTF-8
// (what version control keeps) gives the same layout.
#include <gtest/gtest.h>

#include <string>

#include "importer/ImportError.h"
#include "importer/LayoutWriter.h"
#include "importer/ReportImport.h"
#include "importer/TextDecoding.h"

namespace velmora::importer {
namespace {

// UTF-8 text of an export with accented names and captions (all in Windows-1252).
const std::string kExport =
    "Version =19\n"
    "VersionRequired =19\n"
    "Begin Report\n"
    "    RecordSource =\"SELECT [N\xC2\xB0 commande], [Cat\xC3\xA9gorie] FROM Ventes\"\n"
    "    Begin\n"
    "        Begin Section\n"
    "            Height =300\n"
    "            Name =\"D\xC3\xA9tail\"\n"
    "            Begin\n"
    "                Begin Label\n"
    "                    Name =\"\xC3\x89tiquetteTitre\"\n"
    "                    Caption =\"R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xC3\x9F\xC3\xBC \\\"na\xC3\xAFve\\\"\"\n"
    "                End\n"
    "                Begin TextBox\n"
    "                    Name =\"Cat\xC3\xA9gorie\"\n"
    "                    ControlSource =\"Cat\xC3\xA9gorie\"\n"
    "                End\n"
    "            End\n"
    "        End\n"
    "    End\n"
    "End\n";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// UTF-8 -> UTF-16LE, for the characters of this test (all in the BMP).
std::string Utf16Le(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned code;
    if (c < 0x80) {
      code = c;
      i += 1;
    } else if (c < 0xE0) {
      code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else {
      code = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      i += 3;
    }
    out.push_back(static_cast<char>(code & 0xFF));
    out.push_back(static_cast<char>(code >> 8));
  }
  return out;
}

// UTF-8 -> Windows-1252, for the characters of this test.
std::string Windows1252(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      i += 1;
    } else if (c < 0xE0) {
      out.push_back(static_cast<char>((c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
      i += 2;
    } else {
      EXPECT_EQ(utf8.substr(i, 3), "\xE2\x82\xAC");  // the euro sign
      out.push_back('\x80');
      i += 3;
    }
  }
  return out;
}

std::string Layout(const std::string& bytes, std::string* encoding = nullptr, const std::string& codePage = "1252") {
  ImportOptions options;
  options.dsn = "Ventes";
  options.codePage = codePage;
  const ImportedReport r = ImportReport(bytes, "rptVentes", options);
  if (encoding != nullptr) *encoding = r.summary.encoding;
  return WriteLayout(r);
}

TEST(Encodings, Utf16Windows1252AndUtf8GiveTheSameLayout) {
  std::string e16, e1252, e8, e8bom, e16nobom;
  const std::string fromUtf16 = Layout("\xFF\xFE" + Utf16Le(WithCrLf(kExport)), &e16);
  const std::string from1252 = Layout(Windows1252(WithCrLf(kExport)), &e1252);
  const std::string fromUtf8 = Layout(kExport, &e8);
  const std::string fromUtf8Bom = Layout("\xEF\xBB\xBF" + kExport, &e8bom);
  const std::string fromUtf16NoBom = Layout(Utf16Le(WithCrLf(kExport)), &e16nobom);
  EXPECT_EQ(e16, "UTF-16LE");
  EXPECT_EQ(e1252, "WINDOWS-1252");
  EXPECT_EQ(e8, "UTF-8");
  EXPECT_EQ(e8bom, "UTF-8");
  EXPECT_EQ(e16nobom, "UTF-16LE");
  EXPECT_EQ(fromUtf16, fromUtf8);
  EXPECT_EQ(from1252, fromUtf8);
  EXPECT_EQ(fromUtf8Bom, fromUtf8);
  EXPECT_EQ(fromUtf16NoBom, fromUtf8);
  EXPECT_NE(fromUtf8.find("Begin Label \xC3\x89tiquetteTitre\r\n"), std::string::npos) << fromUtf8;
  EXPECT_NE(fromUtf8.find("Caption = \"R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xC3\x9F\xC3\xBC \"na\xC3\xAFve\"\"\r\n"),
            std::string::npos)
      << fromUtf8;
  EXPECT_NE(fromUtf8.find("ControlSource = \"Cat\xC3\xA9gorie\""), std::string::npos);
  EXPECT_NE(fromUtf8.find("RecordSource = \"SELECT [N\xC2\xB0 commande]"), std::string::npos);
}

TEST(Encodings, OtherCodePagesAndRefusals) {
  // Latvian in Windows-1257: "ā" is 0xE2 there ("â" in Windows-1252).
  const std::string latvian = "Version =19\r\nBegin Report\r\n    Caption =\"Studentu saraksts \xE2\"\r\nEnd\r\n";
  EXPECT_NE(DecodeExport(latvian, "1257").utf8.find("saraksts \xC4\x81"), std::string::npos);
  EXPECT_EQ(DecodeExport(latvian, "windows-1257").encoding, "WINDOWS-1257");
  EXPECT_EQ(DecodeExport(latvian, "cp1257").encoding, "CP1257");
  EXPECT_NE(DecodeExport(latvian, "1252").utf8.find("saraksts \xC3\xA2"), std::string::npos);
  EXPECT_THROW(CodePageName("no-such-code-page"), ImportError);
  // Odd UTF-16 and binary bytes are refused.
  EXPECT_THROW(DecodeExport(std::string("\xFF\xFEV\0e\0r", 7), "1252"), ImportError);
  try {
    DecodeExport(std::string("Version =20\nBegin Report\n\x01\x02\x03", 27), "1252");
    FAIL();
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find("line 3: binary data"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velmora::importer
