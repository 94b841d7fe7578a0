// Every real export in the shared corpus imports without refusal; what the
// layout holds matches an independent count of the export; and the converter
// reads every layout (with a data source that does not exist) without a
// reader error and saves a report for each, the labels' text padding in it.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "importer/ImportCommand.h"
#include "importer/ImportError.h"
#include "importer/LayoutWriter.h"
#include "importer/ReportImport.h"
#include "importer/tests/ImportTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora::importer {
namespace {

namespace fs = std::filesystem;
using velmora::testing::TempDir;
using testing::CorpusFiles;
using testing::ReadBytes;

struct Counts {
  int sections = 0, groups = 0, sortOnly = 0;
  std::map<std::string, int> controls;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  os << c.sections << " sections, " << c.groups << " groups, " << c.sortOnly << " sort-only;";
  for (const auto& [k, n] : c.controls) os << " " << n << " " << k;
  return os;
}

std::string Trimmed(const std::string& line) {
  const std::size_t a = line.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return line.substr(a, line.find_last_not_of(" \t\r") - a + 1);
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Counts straight from the export's lines, without the importer: a stack of
// open blocks; "X = Begin" values are blocks too, so that their contents are
// not counted.
Counts CountExport(const std::string& text) {
  static const std::vector<std::string> kSections = {"FormHeader", "PageHeader", "BreakHeader", "Section",
                                                     "BreakFooter", "PageFooter", "FormFooter"};
  struct Open {
    std::string kind;
    bool header = false, footer = false;
    std::string sourceObject;
  };
  Counts counts;
  std::vector<Open> stack;
  std::istringstream in(text);
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    if (t == "CodeBehindForm") break;
    if (StartsWith(t, "Begin")) {
      started = true;
      stack.push_back(Open{Trimmed(t.substr(5)), false, false, ""});
      continue;
    }
    if (!started) continue;
    if (t.size() > 7 && t.substr(t.size() - 7) == "= Begin") {
      stack.push_back(Open{"=value", false, false, ""});
      continue;
    }
    if (t == "End") {
      if (stack.empty()) {
        ADD_FAILURE() << "an End too many in the export";
        break;
      }
      const Open closed = stack.back();
      stack.pop_back();
      bool inValue = false, inSection = false;
      for (const Open& o : stack) {
        inValue = inValue || o.kind == "=value";
        for (const std::string& s : kSections) inSection = inSection || o.kind == s;
      }
      if (inValue || closed.kind.empty() || closed.kind == "=value") continue;
      bool isSection = false;
      for (const std::string& s : kSections) isSection = isSection || closed.kind == s;
      if (closed.kind == "BreakLevel") {
        (closed.header || closed.footer ? counts.groups : counts.sortOnly)++;
      } else if (isSection) {
        ++counts.sections;
      } else if (inSection) {
        const bool report = closed.kind == "Subform" && StartsWith(closed.sourceObject, "\"Report.");
        ++counts.controls[report ? "SubReport" : closed.kind];
      }
      continue;
    }
    if (!stack.empty()) {
      if (StartsWith(t, "GroupHeader = NotDefault")) stack.back().header = true;
      if (StartsWith(t, "GroupFooter = NotDefault")) stack.back().footer = true;
      if (StartsWith(t, "SourceObject =")) stack.back().sourceObject = t.substr(14);
    }
  }
  return counts;
}

// Counts from the written layout's lines: Group blocks, Section blocks (not
// those written for a header or footer the export lacks: only "Height = 0"
// and "Visible = 0", no control), and the blocks inside sections. Sort-only levels are what the summary says;
// the count of RecordSortFields items is checked against it separately.
Counts CountLayout(const std::string& layout, int sortOnly) {
  Counts counts;
  counts.sortOnly = sortOnly;
  std::istringstream in(layout);
  std::string line;
  bool inSection = false;
  int depth = 0;
  std::vector<std::string> sectionLines;
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    if (inSection) sectionLines.push_back(t);
    if (StartsWith(t, "Begin ")) {
      ++depth;
      std::istringstream words(t.substr(6));
      std::string kind;
      words >> kind;
      if (kind == "Section") {
        ++counts.sections;
        inSection = true;
        sectionLines.clear();
      } else if (kind == "Group") {
        ++counts.groups;
      } else if (inSection && depth == 3) {
        ++counts.controls[kind];
      }
    } else if (t == "End") {
      if (--depth == 1 && inSection) {
        inSection = false;
        if (sectionLines == std::vector<std::string>{"Height = 0", "Visible = 0", "End"}) --counts.sections;
      }
    }
  }
  return counts;
}

// The exports live beside the project, not in it: a clone without them
// skips these tests with a message.
class Corpus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(testing::CorpusDir()))
      GTEST_SKIP() << "the shared Access exports are not in " << testing::CorpusDir();
  }
};

TEST_F(Corpus, EveryExportImportsAndTheLayoutHoldsWhatTheExportHolds) {
  const std::vector<fs::path> files = CorpusFiles();
  ASSERT_EQ(files.size(), 23u) << "the shared exports are expected in " << testing::CorpusDir();
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = ReadBytes(file);
    ImportOptions options;
    options.dsn = "NoSuchSource";
    ImportedReport report;
    ASSERT_NO_THROW(report = ImportReport(bytes, file.stem().string(), options));
    const Counts expected = CountExport(bytes.substr(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0));
    const std::string layout = WriteLayout(report);
    EXPECT_EQ(CountLayout(layout, report.summary.sortOnlyLevels), expected);
    EXPECT_EQ(report.summary.sections, expected.sections);
    EXPECT_EQ(report.summary.groups, expected.groups);
    // The sort-only levels are the first items of RecordSortFields.
    const LayoutProperty* sorts = report.report.Find("RecordSortFields");
    const std::size_t items = sorts == nullptr ? 0 : std::count(sorts->value.begin(), sorts->value.end(), ',') + 1;
    EXPECT_GE(items, static_cast<std::size_t>(expected.sortOnly));
  }
}

// Damaged copies of the real exports (cut, bytes changed, lines dropped or
// doubled) are imported or refused with an ImportError, never anything worse.
TEST_F(Corpus, DamagedExportsAreImportedOrRefusedCleanly) {
  std::mt19937 random(2026);
  int refused = 0, imported = 0;
  for (const fs::path& file : CorpusFiles()) {
    const std::string original = ReadBytes(file);
    for (int round = 0; round < 24; ++round) {
      std::string bytes = original;
      switch (round % 4) {
        case 0:  // cut anywhere
          bytes.resize(random() % bytes.size());
          break;
        case 1:  // a few bytes changed
          for (int i = 0; i < 4; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
          break;
        case 2: {  // one line dropped
          const std::size_t at = bytes.find('\n', random() % bytes.size());
          const std::size_t end = at == std::string::npos ? at : bytes.find('\n', at + 1);
          if (at != std::string::npos) bytes.erase(at, end == std::string::npos ? std::string::npos : end - at);
          break;
        }
        default: {  // one line doubled
          const std::size_t at = bytes.find('\n', random() % bytes.size());
          const std::size_t end = at == std::string::npos ? at : bytes.find('\n', at + 1);
          if (end != std::string::npos) bytes.insert(at, bytes.substr(at, end - at));
          break;
        }
      }
      try {
        ImportOptions options;
        const ImportedReport report = ImportReport(bytes, "damaged", options);
        WriteLayout(report);
        ++imported;
      } catch (const ImportError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(imported, 0);
}

// Labels of an export whose LeftMargin is not 0: the converter makes a text
// object of every label, whether or not the data source can be read.
int LabelsWithLeftPadding(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int depth = 0, labelDepth = -1, count = 0;
  while (std::getline(lines, line)) {
    const std::string t = Trimmed(line);
    if (StartsWith(t, "Begin")) {
      ++depth;
      if (t == "Begin Label") labelDepth = depth;
    } else if (t == "End") {
      if (depth == labelDepth) labelDepth = -1;
      --depth;
    } else if (depth == labelDepth && StartsWith(t, "LeftMargin =") && t != "LeftMargin =0") {
      ++count;
    }
  }
  return count;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(Corpus, TheConverterReadsEveryImportedLayoutAndSavesEachReport) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  std::ostringstream summary, errors;
  ASSERT_EQ(RunImportCommand({"--dsn", "NoSuchSource", "--out", out.string(), testing::CorpusDir().string()}, summary,
                             errors),
            kExitOk)
      << errors.str();
  const testing::ProgramRun run = testing::RunProgram(
      VELMORA11_PROGRAM, {"reports.txt"}, out, dir.path(),
      testing::ConverterEnvironment(dir.path() / "config"));
  // The data source does not exist, so every report logs its table errors and
  // the converter exits 1; what matters here is that each one is read and saved.
  ASSERT_EQ(run.status, 1) << run.err;
  const std::string log = ReadBytes(out / "ReportConversion.txt");
  EXPECT_EQ(log.find("Unable to read report file"), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable of open report file"), std::string::npos) << log;
  EXPECT_EQ(log.find("CreateCrObject"), std::string::npos) << log;
  EXPECT_NE(log.find("Report Conversion Completed."), std::string::npos);
  for (const fs::path& file : CorpusFiles()) {
    EXPECT_TRUE(fs::exists(out / (file.stem().string() + ".rpt"))) << file.stem();
    EXPECT_NE(log.find("Creating Report " + file.stem().string() + "..."), std::string::npos) << file.stem();
  }

  // The text padding of the labels reaches the report files.
  int padded = 0;
  for (const fs::path& file : CorpusFiles()) {
    const int expected = LabelsWithLeftPadding(ReadBytes(file));
    const std::string report = ReadBytes(out / (file.stem().string() + ".rpt"));
    EXPECT_EQ(Occurrences(report, "\"leftPadding\""), expected) << file.stem();
    padded += expected;
  }
  // Three of the shared exports give their labels padding.
  EXPECT_GT(padded, 0);

  // The display formats of the text boxes reach the report files, as
  // written (the French invoice's amounts, the sales report's percentage
  // with three decimals).
  const std::string facture = ReadBytes(out / "nw_facture.rpt");
  EXPECT_GE(Occurrences(facture, "\"format\": \"#,##0.00\\\" F\\\";-#,##0.00\\\" F\\\"\""), 1) << facture;
  EXPECT_GE(Occurrences(facture, "\"format\": \"Medium Date\""), 1);
  const std::string sales = ReadBytes(out / "kc_salesbypress.rpt");
  EXPECT_EQ(Occurrences(sales, "\"format\": \"Percent\""), 1);
  EXPECT_EQ(Occurrences(sales, "\"decimalPlaces\": 3"), 1);
  // The French order totals number their orders with a running sum over the report.
  EXPECT_EQ(Occurrences(ReadBytes(out / "nw_totaux_montant.rpt"), "\"runningSum\": 2"), 1);
  EXPECT_EQ(Occurrences(ReadBytes(out / "nw_totaux_montant.lyt"), "RunningSum = 2"), 1);
  EXPECT_EQ(Occurrences(ReadBytes(out / "en_photoidsummary.lyt"), "HideDuplicates = -1"), 1);
}

}  // namespace
}  // namespace velmora::importer
