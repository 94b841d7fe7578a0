// The SQL gate: any text, as an expression or a SELECT of any dialect,
// either is refused with SqlGateError or is accepted; whatever is accepted,
// written back and read again, gives the same tree and the same text.
// Accepted Access SQL is also translated for each server, which either
// refuses it or gives SQL that passed that server's gate; translated with
// parameters, every "?" written has its parameter's name. A SELECT may be
// read with "?" marks, which read back as they were.
#include <cstdlib>

#include <string_view>

#include "sqlgate/AccessTranslation.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlParser.h"
#include "sqlgate/SqlWriter.h"

using namespace velmora;
using namespace velmora::sqlgate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const SqlDialect dialect = static_cast<SqlDialect>(data[0] % 5);
  const bool select = (data[0] / 5) % 2 == 1;
  const bool marks = (data[0] / 10) % 2 == 1;
  const Text text = decodeInputFile(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  GatedSql gated;
  try {
    gated = select ? GateSqlSelect(text, dialect, marks) : GateSqlExpression(text, dialect);
  } catch (const SqlGateError&) {
    return 0;
  }
  if (!select || !marks) {
    if (gated.parameterCount != 0) std::abort();
  }
  // The written form must read back to the very tree that was checked.
  SqlNode again;
  try {
    again = select ? ParseSqlSelect(gated.sql, dialect, marks) : ParseSqlExpression(gated.sql, dialect);
  } catch (const SqlGateError&) {
    std::abort();
  }
  if (!(again == gated.tree)) std::abort();
  if (WriteSql(again, dialect) != gated.sql) std::abort();
  if (dialect == SqlDialect::Access) {
    for (SqlDialect target : {SqlDialect::Sqlite, SqlDialect::Postgres, SqlDialect::MariaDb, SqlDialect::Generic}) {
      try {
        if (select) TranslateAccessSelect(text, target);
        else TranslateAccessExpression(text, target);
      } catch (const SqlGateError&) {
      }
      if (!select) continue;
      // Names of an odd length stand for parameters here.
      const IsAccessParameter odd = [](const std::vector<SqlName>& ref) { return ref.back().text.size() % 2 == 1; };
      std::vector<Text> names;
      try {
        const GatedSql withMarks = TranslateAccessSelect(text, target, odd, names);
        if (withMarks.parameterCount != names.size()) std::abort();
      } catch (const SqlGateError& e) {
        if (e.description().find(u"told apart") != Text::npos) std::abort();
      }
    }
  }
  // Writing for another dialect either works or says it cannot.
  for (int other = 0; other < 5; ++other) {
    try {
      WriteSql(gated.tree, static_cast<SqlDialect>(other));
    } catch (const SqlGateError&) {
    }
  }
  return 0;
}
