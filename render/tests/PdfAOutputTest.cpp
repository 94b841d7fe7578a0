// -o with --pdf-a: the file as poppler's pdfinfo and pdffonts read it.
#include <gtest/gtest.h>

#include <sstream>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::RunCommand;
using engine::test::SalesDatabase;
using engine::test::ShellQuoted;

#ifdef VELMORA_RENDER_PAGES

// The options go into the command unquoted, so the shell splits them and "" adds only a space,
// while the path is quoted and stays one word. A failing program marks the test as failed, but its
// output is still returned.
std::string tool(const std::string& program, const std::string& options, const fs::path& pdf) {
  const auto o = RunCommand(program + " " + options + " " + ShellQuoted(pdf.string()), SalesDatabase::Get().folder());
  EXPECT_EQ(o.status, 0) << program << ": " << o.err;
  return o.out;
}

// The value of field in pdfinfo's listing ("" when absent).
std::string infoField(const std::string& listing, const std::string& field) {
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    // The name must stand at the start of the line with its colon directly behind it, so a longer
    // field name with the same beginning does not match.
    if (line.rfind(field + ":", 0) != 0) continue;
    // The listing pads values with spaces. For "Title:   Sales" the search starts at position 6,
    // behind the colon, and finds the S at 9; a line with nothing but spaces there gives "".
    const auto value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : line.substr(value);
  }
  return "";
}

// The rows of pdffonts that name a font not embedded.
std::vector<std::string> fontsNotEmbedded(const std::string& listing, int& fonts) {
  std::vector<std::string> out;
  std::istringstream in(listing);
  std::string line;
  int row = 0;
  // The count goes back to the caller because an empty result alone could also mean that no font
  // was listed.
  fonts = 0;
  while (std::getline(in, line)) {
    if (++row <= 2 || line.empty()) continue;  // the heading and its rule
    ++fonts;
    // Columns: name type encoding emb sub uni object ID; the type may hold spaces.
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Columns are counted from the end, since the object ID is always two words but the type may
    // be several. In "F CID TrueType Identity-H yes yes yes 12 0" there are nine words, and index
    // 9 - 5 = 4 is the emb column. A row too short for that counts as not embedded.
    if (w.size() < 6 || w[w.size() - 5] != "yes") out.push_back(line);
  }
  return out;
}

fs::path titledReport() {
  return SavedReport("pdfa.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    b.ShowField("D", "region", b.FieldOf(t, "region"));
    // The accented letters make the title differ between encodings, so a wrong conversion shows in
    // the document information or in the XMP metadata.
    b.report->SetReportTitle(u"Sales \u00e9t\u00e9");
  });
}

TEST(PdfAOutput, EmbedsEveryFontAndCarriesTheArchiveMetadata) {
  if (!HaveProgram("pdfinfo") || !HaveProgram("pdffonts")) GTEST_SKIP() << "pdfinfo or pdffonts missing (poppler-utils)";
  const fs::path folder = FreshFolder("pdfa");
  const auto o = Render({"-o", (folder / "a.pdf").string(), "--pdf-a", titledReport().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string info = tool("pdfinfo", "", folder / "a.pdf");
  EXPECT_EQ(infoField(info, "PDF version"), "1.4") << info;
  EXPECT_EQ(infoField(info, "Title"), "Sales \xC3\xA9t\xC3\xA9") << info;
  EXPECT_EQ(infoField(info, "Creator"), "Velmora") << info;
  EXPECT_EQ(infoField(info, "Metadata Stream"), "yes") << info;
  const std::string xmp = tool("pdfinfo", "-meta", folder / "a.pdf");
  // Only the presence of the conformance entry is checked, not the level it names.
  EXPECT_NE(xmp.find("pdfaid:conformance"), std::string::npos) << xmp;
  EXPECT_NE(xmp.find("Sales \xC3\xA9t\xC3\xA9"), std::string::npos) << xmp;
  int fonts = 0;
  EXPECT_TRUE(fontsNotEmbedded(tool("pdffonts", "", folder / "a.pdf"), fonts).empty());
  // Without a listed font the check above would pass while proving nothing.
  EXPECT_GT(fonts, 0);
}

TEST(PdfAOutput, APlainPdfCarriesNoArchiveMetadata) {
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo missing (poppler-utils)";
  const fs::path folder = FreshFolder("pdf-plain");
  const auto o = Render({"-o", (folder / "a.pdf").string(), titledReport().string()});
  ASSERT_EQ(o.status, 0) << o.err;
  // The same report without --pdf-a must lack the entry, which shows that the option and not the
  // report brings it in.
  EXPECT_EQ(tool("pdfinfo", "-meta", folder / "a.pdf").find("pdfaid:conformance"), std::string::npos);
}

#endif

}  // namespace
}  // namespace velmora::render::test
