// The SELECT record sources of the real Access exports beside the project
// pass the gate as Access SQL and read back to the same tree, and every
// #date# of their filters and record sources reads as a date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "importer/ExportSyntax.h"
#include "importer/TextDecoding.h"
#include "sqlgate/AccessDate.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlParser.h"

namespace velmora::sqlgate {
namespace {

namespace fs = std::filesystem;

fs::path corpusDir() {
  const char* dir = std::getenv("VELMORA_SOURCE_DIR");
  return (dir != nullptr ? fs::path(dir) : fs::path(VELMORA_TEST_SOURCE_DIR)) / ".." / "shared" / "saveastext";
}

// Each shared export, read as the importer reads it, with its file name.
std::vector<std::pair<std::string, importer::ExportFile>> sharedExports() {
  std::vector<std::pair<std::string, importer::ExportFile>> exports;
  for (const auto& entry : fs::directory_iterator(corpusDir())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".bas" && ext != ".report") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    exports.emplace_back(entry.path().filename().string(),
                         importer::ParseExport(importer::DecodeExport(bytes, "1252").utf8));
  }
  return exports;
}

TEST(SqlGateOnSharedExports, EverySelectRecordSourceIsAccepted) {
  if (!fs::is_directory(corpusDir())) GTEST_SKIP() << "no shared exports in " << corpusDir();
  int selects = 0;
  for (const auto& [fileName, file] : sharedExports()) {
    const importer::ExportProperty* source = file.report.Find("RecordSource");
    if (source == nullptr || !startsWithIgnoreCase(fromUtf8(source->value.text), u"select")) continue;
    ++selects;
    SCOPED_TRACE(fileName + ": " + source->value.text);
    try {
      const GatedSql g = GateSqlSelect(fromUtf8(source->value.text), SqlDialect::Access);
      EXPECT_EQ(ParseSqlSelect(g.sql, SqlDialect::Access), g.tree) << toUtf8(g.sql);
    } catch (const SqlGateError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GE(selects, 4) << "the exports with SELECT record sources";
}

// The texts between #s outside quotes and brackets.
std::vector<std::string> DateLiteralsOf(const std::string& text) {
  std::vector<std::string> dates;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char close = c == '"' || c == '\'' ? c : c == '[' ? ']' : c == '#' ? '#' : '\0';
    if (close == '\0') continue;
    const std::size_t end = text.find(close, i + 1);
    if (end == std::string::npos) break;
    if (c == '#') dates.push_back(text.substr(i + 1, end - i - 1));
    i = end;
  }
  return dates;
}

TEST(AccessDatesOnSharedExports, EveryDateOfAFilterOrRecordSourceReads) {
  if (!fs::is_directory(corpusDir())) GTEST_SKIP() << "no shared exports in " << corpusDir();
  int dates = 0;
  for (const auto& [fileName, file] : sharedExports()) {
    for (const char* name : {"Filter", "RecordSource"}) {
      const importer::ExportProperty* property = file.report.Find(name);
      if (property == nullptr) continue;
      for (const std::string& date : DateLiteralsOf(property->value.text)) {
        ++dates;
        EXPECT_TRUE(ReadAccessDate(fromUtf8(date)).has_value())
            << fileName << " " << name << ": #" << date << "#";
      }
    }
  }
  EXPECT_GE(dates, 4) << "the dates of the exports' filters";
}

}  // namespace
}  // namespace velmora::sqlgate
