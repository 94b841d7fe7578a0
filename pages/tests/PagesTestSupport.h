// Helpers of the Qt targets' tests: the PDF read back with pdftotext -bbox,
// and reports rendered to a PDF or a page image.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "pages/Notes.h"
#include "pages/tests/LayoutTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora::pages::test {

struct Word {
  int page;  // from 1
  double xMin, yMin, xMax, yMax;  // points from the page's top left
  std::string text;
};
struct PdfText {
  int pages = 0;
  std::vector<Word> words;
  // Words equal to text, in reading order.
  std::vector<Word> Find(const std::string& text) const;
  // The words of page, joined by spaces, in reading order.
  std::string PageText(int page) const;
};
// Reads path with pdftotext -bbox.
PdfText ReadPdf(const std::string& path);

// Renders report's run to a PDF in dir; returns its path.
std::string RenderPdf(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir,
                      Paper paper = Paper::Letter, Notes* notes = nullptr);
// Renders the first page to an image at dpi.
QImage RenderImage(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir, int dpi,
                   int page = 1, Notes* notes = nullptr);

}  // namespace velmora::pages::test
