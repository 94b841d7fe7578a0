// The SELECT record sources of the real Access exports beside the project
// pass the gate as Access SQL and read back to the same tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "importer/ExportSyntax.h"
#include "importer/TextDecoding.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlParser.h"

namespace velmora::sqlgate {
namespace {

namespace fs = std::filesystem;

fs::path corpusDir() {
  const char* dir = std::getenv("VELMORA_SOURCE_DIR");
  return (dir != nullptr ? fs::path(dir) : fs::path(VELMORA_TEST_SOURCE_DIR)) / ".." / "shared" / "saveastext";
}

TEST(SqlGateOnSharedExports, EverySelectRecordSourceIsAccepted) {
  if (!fs::is_directory(corpusDir())) GTEST_SKIP() << "no shared exports in " << corpusDir();
  int selects = 0;
  for (const auto& entry : fs::directory_iterator(corpusDir())) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".bas" && ext != ".report") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const importer::ExportFile file = importer::ParseExport(importer::DecodeExport(bytes, "1252").utf8);
    const importer::ExportProperty* source = file.report.Find("RecordSource");
    if (source == nullptr || !startsWithIgnoreCase(fromUtf8(source->value.text), u"select")) continue;
    ++selects;
    SCOPED_TRACE(entry.path().filename().string() + ": " + source->value.text);
    try {
      const GatedSql g = GateSqlSelect(fromUtf8(source->value.text), SqlDialect::Access);
      EXPECT_EQ(ParseSqlSelect(g.sql, SqlDialect::Access), g.tree) << toUtf8(g.sql);
    } catch (const SqlGateError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GE(selects, 4) << "the exports with SELECT record sources";
}

}  // namespace
}  // namespace velmora::sqlgate
