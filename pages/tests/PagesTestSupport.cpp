/*
 * Renders a run through the PDF or PNG target and reads the outcome back for checking. RenderPdf
 * writes a file whose path goes to ReadPdf, which turns pdftotext's output into words with page
 * numbers and boxes; Find and PageText then query that list in its stored order.
 */
#include "pages/tests/PagesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "pages/qt/PdfTarget.h"
#include "pages/qt/PngTarget.h"

namespace velmora::pages::test {

std::vector<Word> PdfText::Find(const std::string& text) const {
  std::vector<Word> found;
  // Whole words must match, so "Order1" does not find "Order10", and text containing a space has
  // to be looked for through PageText.
  for (const Word& w : words)
    if (w.text == text) found.push_back(w);
  return found;
}

std::string PdfText::PageText(int page) const {
  std::string joined;
  for (const Word& w : words)
    if (w.page == page) joined += (joined.empty() ? "" : " ") + w.text;
  return joined;
}

PdfText ReadPdf(const std::string& path) {
  PdfText result;
  const std::string command = "pdftotext -bbox '" + path + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run pdftotext";
    return result;
  }
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::size_t pos = 0;
  int page = 0;
  for (;;) {
    // Whichever tag comes first is handled next: a page tag raises the counter, so the words after
    // it get that number and pages without words still count.
    const std::size_t nextPage = out.find("<page ", pos);
    const std::size_t nextWord = out.find("<word ", pos);
    if (nextPage == std::string::npos && nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && (nextWord == std::string::npos || nextPage < nextWord)) {
      ++page;
      pos = nextPage + 1;
      continue;
    }
    const std::size_t end = out.find("</word>", nextWord);
    std::smatch m;
    // The 7 is the length of the closing tag, which the pattern needs for a full match.
    const std::string line = out.substr(nextWord, end + 7 - nextWord);
    if (std::regex_match(line, m, word))
      result.words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    pos = end;
  }
  result.pages = page;
  return result;
}

std::string RenderPdf(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir,
                      Paper paper, Notes* notes) {
  const PageGeometry geometry = ComputeGeometry(report.Settings(), paper);
  const std::string path = (dir / "out.pdf").string();
  Notes own;
  PdfTarget target(QString::fromStdString(path), geometry, QStringLiteral("Test"), notes ? *notes : own);
  RenderPages(report, geometry, run, target);
  target.Commit();
  return path;
}

QImage RenderImage(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir, int dpi,
                   int page, Notes* notes) {
  const PageGeometry geometry = ComputeGeometry(report.Settings(), Paper::Letter);
  Notes own;
  PngTarget target(QString::fromStdString(dir.string()), geometry, dpi, notes ? *notes : own);
  RenderPages(report, geometry, run, target);
  // The whole run is rendered; page just selects the file to load, and a file that cannot be
  // loaded gives a null image.
  return QImage(target.PagePath(page));
}

}  // namespace velmora::pages::test
