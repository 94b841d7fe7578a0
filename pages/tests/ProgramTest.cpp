// velmora-render's page outputs as a user meets them: the files written, the
// messages and exit statuses of bad settings and unwritable places, and the
// note about a font that stands in for another.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "pages/qt/FontResolver.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // The program's exit status, or -1 when it did not end by itself, for example when a signal
  // stopped it.
  int status;
  std::string output;  // standard output and standard error
};

// Runs velmora-render through the shell and waits for it to end. The shell splits arguments as
// they stand, so callers put single quotes around each path. The offscreen platform lets Qt draw
// without a display.
Outcome runProgram(const std::string& arguments) {
  const std::string command = "QT_QPA_PLATFORM=offscreen '" VELMORA_RENDER "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // The pipe is read to its end first, so a long output cannot block the program while pclose
  // waits for it. pclose returns a wait status, not the exit status: an exit with 1 arrives as 256
  // on Linux, and WEXITSTATUS turns it back into 1.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A report without tables: its sections print once, with their texts.
    auto report = NewReport({{"RH", 600}, {"PF", 400}});
    auto& title = AddText(*report, u"RH", u"Hello pages", 0, 0);
    designer::DesignerFont font = title.Font();
    font.SetName(u"No Such Font Family");
    title.SetFont(font);
    AddText(*report, u"PF", u"Footer", 0, 0);
    reportPath = (dir.path() / "hello.rpt").string();
    // Saved here because the program under test reads the report from disk.
    report->Save(fromUtf8(reportPath), designer::kSaveOptionCurrentFormat);
  }
  velmora::testing::TempDir dir;
  std::string reportPath;
};

TEST_F(ProgramTest, WritesPdfAndPngsAndNamesTheStandInFontOnce) {
  const std::string pdf = (dir.path() / "hello.pdf").string();
  Outcome o = runProgram("-o '" + pdf + "' --paper a4 '" + reportPath + "'");
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("hello.pdf: 1 page"), std::string::npos) << o.output;
  const std::string note = "note: font \"No Such Font Family\" is not installed; \"";
  ASSERT_NE(o.output.find(note), std::string::npos) << o.output;
  // The first and the last match are the same place, so the note appears once, although the run
  // may need the font repeatedly. Without the ASSERT above, two failed searches would also compare
  // equal.
  EXPECT_EQ(o.output.find(note), o.output.rfind(note));
  const PdfText text = ReadPdf(pdf);
  EXPECT_EQ(text.pages, 1);
  EXPECT_EQ(text.PageText(1), "Hello pages Footer");

  // The folder has to exist before the run: --png refuses a missing one, as the next test checks.
  fs::create_directory(dir.path() / "png");
  o = runProgram("--png '" + (dir.path() / "png").string() + "' --dpi 72 '" + reportPath + "'");
  ASSERT_EQ(o.status, 0) << o.output;
  const QImage page(QString::fromStdString((dir.path() / "png" / "page-0001.png").string()));
  // At 72 dpi a pixel is a point, so Letter, 8.5 x 11 inches, gives 612 x 792.
  EXPECT_EQ(page.size(), QSize(612, 792));
}

TEST_F(ProgramTest, BadSettingsAndPlacesGiveOneMessageAndStatusOne) {
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::string missing = (dir.path() / "missing").string();
  const Case cases[] = {
      {"-o '" + missing + "/out.pdf'", "cannot write " + missing + "/out.pdf"},
      {"--png '" + missing + "'", "cannot write pages to " + missing + ": no such folder"},
      {"--paper A3 -o '" + (dir.path() / "x.pdf").string() + "'", "unknown paper size \"A3\""},
      {"--dpi 5000 --png '" + dir.path().string() + "'", "--dpi takes a whole number from 10 to 1200"},
      {"--dpi many --png '" + dir.path().string() + "'", "--dpi takes a whole number from 10 to 1200, not \"many\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome o = runProgram(c.arguments + " '" + reportPath + "'");
    EXPECT_EQ(o.status, 1) << o.output;
    // Searches for a part of the output, so a case may give just the start of its message, as the
    // one for 5000 dpi does.
    EXPECT_NE(o.output.find("velmora-render: " + reportPath + ": " + c.message), std::string::npos) << o.output;
  }
  // The refused paper size must stop the run before any PDF is created.
  EXPECT_FALSE(fs::exists(dir.path() / "x.pdf"));
  // A setting without its value is a wrong command line.
  EXPECT_EQ(runProgram("-o out.pdf '" + reportPath + "' --paper").status, 2);
}

TEST(FontResolverTest, InstalledFamiliesStayAndMissingOnesAreNotedOnce) {
  std::vector<std::string> lines;
  // The callback keeps a reference to lines, which therefore has to outlive notes.
  Notes notes([&](const std::string& line) { lines.push_back(line); });
  FontResolver fonts(notes);
  EXPECT_EQ(fonts.Family(u"DejaVu Sans"), u"DejaVu Sans");
  // An installed family is found whatever its case, and comes back in the spelling asked for. Both
  // checks need DejaVu Sans on the machine.
  EXPECT_EQ(fonts.Family(u"dejavu sans"), u"dejavu sans");
  EXPECT_TRUE(lines.empty());
  const Text standIn = fonts.Family(u"No Such Font Family");
  EXPECT_FALSE(standIn.empty());
  EXPECT_EQ(fonts.Family(u"No Such Font Family"), standIn);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "font \"No Such Font Family\" is not installed; \"" + toUtf8(standIn) +
                          "\" stands in for it");

  FontSpec bold{standIn, 20, 700};
  const QFont& font = fonts.Resolve(bold);
  EXPECT_EQ(font.family().toStdU16String(), standIn);
  EXPECT_EQ(font.pixelSize(), 400);  // 20 points in twips
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_FALSE(font.italic());
  bold.italic = true;
  bold.underline = true;
  EXPECT_TRUE(fonts.Resolve(bold).italic());
  EXPECT_TRUE(fonts.Resolve(bold).underline());
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace velmora::pages::test
