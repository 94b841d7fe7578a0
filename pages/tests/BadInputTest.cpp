// Bad input to the page layout: each gives a clear error or a documented
// clip, never a crash or a run without end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "designer/inhouse/Objects.h"
#include "pages/PagesError.h"
#include "pages/qt/PdfTarget.h"
#include "pages/qt/PngTarget.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

using namespace designer::inhouse;

// Runs call and expects a PagesError with that number; returns its description.
std::string ExpectPagesError(std::int32_t number, const std::function<void()>& call) {
  try {
    call();
  } catch (const PagesError& e) {
    EXPECT_EQ(e.number(), number) << e.what();
    return e.what();
  }
  // Reached only when call returned normally. The empty string then also fails a caller's search
  // for text in the message. An exception of another type is not caught here and fails the test by
  // itself.
  ADD_FAILURE() << "no PagesError";
  return {};
}

class BadInputTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

TEST_F(BadInputTest, MarginsLeavingNoPageBodyAreRefused) {
  struct Case {
    int left, top, right, bottom;
  };
  // Letter is 12240 x 15840 twips. The first two cases use up exactly the width (6120 + 6120) and
  // the height (8000 + 7840), so a body of zero must be refused too. In the last case the margins
  // add up to 4,000,000,000, more than a 32-bit int holds, and the answer must still be the same
  // error.
  for (const Case& c : {Case{6120, 0, 6120, 0}, Case{0, 8000, 0, 7840}, Case{0, 0, 0, 2000000000},
                        Case{2000000000, 0, 2000000000, 0}}) {
    auto report = NewReport({{"D", 300}});
    report->SetLeftMargin(c.left);
    report->SetTopMargin(c.top);
    report->SetRightMargin(c.right);
    report->SetBottomMargin(c.bottom);
    const std::string message = ExpectPagesError(pages_errnum::kNoPageBody, [&] {
      ComputeGeometry(report->Settings(), Paper::Letter);
    });
    EXPECT_NE(message.find("leave no room"), std::string::npos) << message;
  }
}

TEST_F(BadInputTest, HeaderAndFooterFillingThePageAreRefused) {
  // 9 inches of body: a header of 7 and a footer of 2.5 leave nothing.
  auto report = NewReport({{"PH", 10080}, {"PF", 3600}, {"D", 300}});
  AddText(*report, u"D", u"Row", 0, 0);
  // The sections need 10,080 + 3,600 = 13,680 twips where the body has 12,960, so not one details
  // row fits. Without the error, the layout could go on starting pages without placing a row.
  std::vector<FakeInstance> run{{u"PH"}};
  for (int i = 0; i < 5; ++i) run.push_back({u"D"});
  run.push_back({u"PF"});
  ExpectPagesError(pages_errnum::kNoPageBody, [&] { RenderPdf(*report, FakeRun(*report, run), dir.path()); });
  // A footer taller than the whole body.
  auto tall = NewReport({{"PF", 13000}, {"D", 300}});
  // 13,000 twips is only 40 more than the body, so the footer cannot fit even on a page of its
  // own.
  ExpectPagesError(pages_errnum::kNoPageBody,
                   [&] { RenderPdf(*tall, FakeRun(*tall, {{u"D"}, {u"PF"}}), dir.path()); });
}

TEST_F(BadInputTest, SectionTallerThanThePageContinuesOverPages) {
  // 30,000 twips of details on a body of 12,960: three pages, cut where each page ends.
  auto report = NewReport({{"D", 30000}});
  AddText(*report, u"D", u"Shallow", 0, 0);
  AddText(*report, u"D", u"Middle", 0, 14000);
  AddText(*report, u"D", u"Deep", 0, 29000);
  const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, {{u"D"}}), dir.path()));
  ASSERT_EQ(pdf.pages, 3);
  ASSERT_EQ(pdf.Find("Middle").size(), 1u);
  EXPECT_EQ(pdf.Find("Middle")[0].page, 2);
  // Page 2 begins 12,960 twips into the section, which puts the text 1,040 below the top margin:
  // 2,480 twips, or 124 points at 20 twips a point.
  EXPECT_NEAR(pdf.Find("Middle")[0].yMin, (1440 + 14000 - 12960) / 20.0, 1.0);
  ASSERT_EQ(pdf.Find("Deep").size(), 1u);
  // Two full pages cover 25,920 twips, so the text at 29,000 falls in the last 4,080.
  EXPECT_EQ(pdf.Find("Deep")[0].page, 3);
}

TEST_F(BadInputTest, ObjectsOutsideTheirSectionAreClippedToIt) {
  auto report = NewReport({{"D", 300}, {"RF", 300}});
  AddText(*report, u"D", u"Inside", 0, 0);
  // The section is 300 twips tall and the body 9,360 wide, so this text and the next two lie
  // wholly outside, below, to the right and above.
  AddText(*report, u"D", u"FarBelow", 0, 500000);
  AddText(*report, u"D", u"FarRight", 2000000, 0);
  AddText(*report, u"D", u"Above", 0, -100000);
  AddText(*report, u"RF", u"Footer", 0, 0);
  const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, {{u"D"}, {u"RF"}}), dir.path()));
  // A single page shows that the text at 500,000 did not stretch its section.
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.Find("Inside").size(), 1u);
  EXPECT_TRUE(pdf.Find("FarBelow").empty());
  EXPECT_TRUE(pdf.Find("FarRight").empty());
  EXPECT_TRUE(pdf.Find("Above").empty());
  // The report footer still follows the details' 300 twips.
  ASSERT_EQ(pdf.Find("Footer").size(), 1u);
  EXPECT_NEAR(pdf.Find("Footer")[0].yMin, (1440 + 300) / 20.0, 1.0);
}

TEST_F(BadInputTest, PictureThatNoLongerDecodesPrintsAnEmptyFrameWithOneNote) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::string file = (dir.path() / "red.png").string();
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  auto report = NewReport({{"D", 600}});
  // The picture is loaded from a good file first, because its frame size comes from that. Only
  // then are the bytes damaged.
  auto& picture = static_cast<InHousePictureObject&>(
      report->Sections().Item(u"D").AddPictureObject(fromUtf8(file), 0, 0));
  picture.SetLeftLineStyle(1);
  // Keep the PNG signature and header, cut the image data.
  picture.Picture().image.data = std::make_shared<const std::string>(picture.Picture().image.Bytes().substr(0, 40));
  std::vector<std::string> lines;
  Notes notes([&](const std::string& line) { lines.push_back(line); });
  // Three details rows draw the same broken picture three times, yet the check below expects one
  // note, not three.
  const QImage page = RenderImage(*report, FakeRun(*report, {{u"D"}, {u"D"}, {u"D"}}), dir.path(), 96, 1, &notes);
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Picture1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("does not decode"), std::string::npos) << lines[0];
  // The 8-pixel picture is 120 twips wide, so 60 twips in is the middle of its frame. It would be
  // red if the picture had been drawn.
  EXPECT_EQ(page.pixelColor((1440 + 60) / 15, (1440 + 60) / 15), QColor(Qt::white));
}

TEST_F(BadInputTest, OutputInAMissingOrReadOnlyFolderIsAClearError) {
  auto report = NewReport({{"D", 300}});
  const PageGeometry geometry = ComputeGeometry(report->Settings(), Paper::Letter);
  const std::string missing = (dir.path() / "no" / "such" / "folder").string();
  // root writes anywhere it may chmod; /proc refuses new files to everyone.
  std::string readOnly = (dir.path() / "read-only").string();
  std::filesystem::create_directory(readOnly);
  chmod(readOnly.c_str(), 0555);
  if (geteuid() == 0) readOnly = "/proc";

  Notes notes;
  for (const std::string& folder : {missing, readOnly}) {
    SCOPED_TRACE(folder);
    const std::string pdf = folder + "/out.pdf";
    // Building the target is enough to fail here: no page is rendered and Commit is not called.
    std::string message = ExpectPagesError(pages_errnum::kCannotWrite, [&] {
      PdfTarget target(QString::fromStdString(pdf), geometry, QStringLiteral("t"), notes);
    });
    EXPECT_NE(message.find("cannot write " + pdf), std::string::npos) << message;
    // Rendering is part of the call because a folder can pass the constructor's check and still
    // refuse the file when the page is saved. Either way the error has the same number and names
    // the folder.
    message = ExpectPagesError(pages_errnum::kCannotWrite, [&] {
      PngTarget target(QString::fromStdString(folder), geometry, 96, notes);
      RenderPages(*report, geometry, FakeRun(*report, {{u"D"}}), target);
    });
    EXPECT_NE(message.find(folder), std::string::npos) << message;
  }
  // The folder exists, so the resolution of 5, below the minimum of 10, is the only thing wrong.
  ExpectPagesError(pages_errnum::kBadDpi,
                   [&] { PngTarget(QString::fromStdString(dir.path().string()), geometry, 5, notes); });
  ExpectPagesError(pages_errnum::kBadPaper, [&] { ParsePaper("A3"); });
  // Paper names are matched without regard to case.
  EXPECT_EQ(ParsePaper("a4"), Paper::A4);
  EXPECT_EQ(ParsePaper("LEGAL"), Paper::Legal);
  // Undoes the 0555 from above. The path is built again because readOnly may name /proc by now.
  chmod((dir.path() / "read-only").c_str(), 0755);
}

TEST_F(BadInputTest, AFailedRunLeavesNoPartialPdfAndKeepsAnOldOne) {
  auto report = NewReport({{"D", 300}});
  const PageGeometry geometry = ComputeGeometry(report->Settings(), Paper::Letter);
  const auto path = dir.write("old.pdf", "old contents");
  {
    Notes notes;
    // The target must be destroyed before the file is read below, since an uncommitted QSaveFile
    // removes its temporary file on destruction. Hence the inner scope.
    PdfTarget target(QString::fromStdString(path.string()), geometry, QStringLiteral("t"), notes);
    // The run's own exception must come through RenderPages with its type unchanged, not turned
    // into a PagesError.
    EXPECT_THROW(RenderPages(*report, geometry, [](engine::RunSink&) { throw std::runtime_error("query failed"); },
                             target),
                 std::runtime_error);
  }
  std::ifstream in(path);
  std::string contents((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(contents, "old contents");
  // One entry in the folder means the old file is there and no temporary file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace velmora::pages::test
