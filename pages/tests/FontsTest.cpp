// Fonts as the page prints them: Windows fonts take their metric-compatible
// stand-ins, and characters the font lacks (an italic Persian label, an
// Arabic text box) print from another installed font that has them.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include "designer/inhouse/Objects.h"
#include "pages/qt/FontResolver.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

constexpr int kMargin = 1440;

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The PostScript names of the fonts a PDF embeds (pdffonts, subset tags cut off).
std::set<std::string> pdfFonts(const std::string& pdf) {
  std::set<std::string> names;
  const std::string out = commandOutput("pdffonts '" + pdf + "' 2>/dev/null");
  std::size_t line = out.find('\n', out.find("----"));
  while (line != std::string::npos && line + 1 < out.size()) {
    const std::size_t end = out.find('\n', line + 1);
    std::string name = out.substr(line + 1, out.find(' ', line + 1) - line - 1);
    if (const std::size_t plus = name.find('+'); plus != std::string::npos) name = name.substr(plus + 1);
    if (!name.empty()) names.insert(name);
    line = end;
  }
  return names;
}

// The PostScript names of the installed fonts that have a glyph for code point.
std::set<std::string> fontsWithGlyph(unsigned codePoint) {
  char query[64];
  std::snprintf(query, sizeof query, ":charset=%x", codePoint);
  std::set<std::string> names;
  const std::string out = commandOutput(std::string("fc-list '") + query + "' postscriptname");
  for (std::size_t at = out.find("postscriptname="); at != std::string::npos;
       at = out.find("postscriptname=", at + 1))
    names.insert(out.substr(at + 15, out.find('\n', at) - at - 15));
  return names;
}

// Dark pixels of a 96 dpi page inside the twips rectangle of the page body.
int darkPixels(const QImage& image, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = (kMargin + top) / 15; y < (kMargin + bottom) / 15; ++y)
    for (int x = (kMargin + left) / 15; x < (kMargin + right) / 15; ++x)
      if (image.pixelColor(x, y).lightness() < 128) ++dark;
  return dark;
}

class FontsTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

struct ScriptCase {
  const char* name;
  const char16_t* text;
  const char* fontName;
  bool italic;
  unsigned probe;  // a code point of text that the named font lacks
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class FontFallbackTest : public ::testing::TestWithParam<ScriptCase> {
 protected:
  velmora::testing::TempDir dir;
};

// The text prints in glyphs: the PDF embeds a font that has them, the page
// image shows ink where the text is, and the run's notes name the font
// that stood in once.
TEST_P(FontFallbackTest, PrintsTheGlyphs) {
  const ScriptCase& c = GetParam();
  auto report = NewReport({{"RH", 1440}});
  auto& label = AddText(*report, u"RH", c.text, 0, 0, 5000, 400, 14);
  designer::DesignerFont font = label.Font();
  font.SetName(fromUtf8(c.fontName));
  font.SetItalic(c.italic);
  label.SetFont(font);

  std::vector<std::string> said;
  Notes notes([&](const std::string& line) { said.push_back(line); });
  const std::string pdf = RenderPdf(*report, FakeRun(*report, {FakeInstance(u"RH")}), dir.path(), Paper::Letter, &notes);
  const std::set<std::string> embedded = pdfFonts(pdf);
  const std::set<std::string> having = fontsWithGlyph(c.probe);
  bool found = false;
  for (const std::string& name : embedded) found = found || having.count(name) != 0;
  EXPECT_TRUE(found) << "no embedded font has the glyphs; embedded: " << ::testing::PrintToString(embedded);
  int fallbackNotes = 0;
  for (const std::string& line : said) fallbackNotes += line.find("prints them") != std::string::npos;
  EXPECT_EQ(fallbackNotes, 1) << ::testing::PrintToString(said);

  const QImage page = RenderImage(*report, FakeRun(*report, {FakeInstance(u"RH")}), dir.path(), 96);
  EXPECT_GT(darkPixels(page, 0, 0, 5000, 400), 60) << "the glyphs print";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FontFallbackTest,
    ::testing::Values(ScriptCase{"PersianItalicCalibri", u"گزارش فروش ماهانه", "Calibri", true, 0x06AF},
                      ScriptCase{"ArabicArial", u"مجموع المبيعات", "Arial", false, 0x0645},
                      ScriptCase{"HebrewItalicCambria", u"סיכום מכירות", "Cambria", true, 0x05E1},
                      ScriptCase{"JapaneseTimes", u"売上合計", "Times New Roman", false, 0x58F2},
                      ScriptCase{"GreekCambria", u"Σύνολο πωλήσεων", "Cambria", false, 0x03A3},
                      ScriptCase{"CyrillicItalicCambria", u"Итого продаж", "Cambria", true, 0x0418}),
    [](const auto& info) { return std::string(info.param.name); });

struct StandInCase {
  const char* requested;
  const char* standIn;
};
void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.requested; }
class StandInTest : public ::testing::TestWithParam<StandInCase> {};

// Where Windows' font is not installed, the documented stand-in prints.
TEST_P(StandInTest, PrintsInTheStandIn) {
  const StandInCase& c = GetParam();
  if (FontResolver::MatchFamily(c.requested) == c.requested) GTEST_SKIP() << c.requested << " is installed";
  std::vector<std::string> said;
  Notes notes([&](const std::string& line) { said.push_back(line); });
  FontResolver fonts(notes);
  EXPECT_EQ(toUtf8(fonts.Family(fromUtf8(c.requested))), c.standIn);
  EXPECT_EQ(toUtf8(fonts.Family(fromUtf8(c.requested))), c.standIn);
  ASSERT_EQ(said.size(), 1u) << "one note for the substitution";
  EXPECT_EQ(said[0], std::string("font \"") + c.requested + "\" is not installed; \"" + c.standIn + "\" stands in for it");
}

INSTANTIATE_TEST_SUITE_P(Windows, StandInTest,
                         ::testing::Values(StandInCase{"Calibri", "Carlito"}, StandInCase{"Cambria", "Caladea"},
                                           StandInCase{"Arial", "Liberation Sans"},
                                           StandInCase{"Times New Roman", "Liberation Serif"},
                                           StandInCase{"Courier New", "Liberation Mono"},
                                           StandInCase{"Tahoma", "Liberation Sans"},
                                           StandInCase{"Verdana", "DejaVu Sans"},
                                           StandInCase{"Segoe UI", "Noto Sans"}),
                         [](const auto& info) {
                           std::string name = info.param.requested;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

// Calibri text lays out in Carlito's metrics: a right-aligned label as wide
// as Carlito's advance of its text prints the whole word, which ends at the
// label's right edge and starts an advance to the left of it.
TEST_F(FontsTest, CalibriLaysOutInCarlitosMetrics) {
  QFont carlito(QStringLiteral("Carlito"));
  carlito.setPixelSize(11 * 20);
  carlito.setHintingPreference(QFont::PreferNoHinting);
  const double advance = QFontMetricsF(carlito).horizontalAdvance(QStringLiteral("PublishID"));
  const int width = int(std::ceil(advance)) + 20;
  auto report = NewReport({{"RH", 1440}});
  auto& label = AddText(*report, u"RH", u"PublishID", 1000, 0, width, 400, 11);
  designer::DesignerFont font = label.Font();
  font.SetName(u"Calibri");
  label.SetFont(font);
  label.SetHorAlignment(3);
  const PdfText text = ReadPdf(RenderPdf(*report, FakeRun(*report, {FakeInstance(u"RH")}), dir.path()));
  const auto words = text.Find("PublishID");
  ASSERT_EQ(words.size(), 1u) << text.PageText(1);
  const double right = (kMargin + 1000 + width) / 20.0;  // points
  EXPECT_NEAR(words[0].xMax, right, 1.0);
  EXPECT_NEAR(words[0].xMax - words[0].xMin, advance / 20.0, 1.0);
}

}  // namespace
}  // namespace velmora::pages::test
