// Access SQL: the clauses of a statement (GetSqlClause for every keyword,
// the join parts of its FROM clause) and the translation of its joins into
// a table list and link conditions.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "converter/accesssql/JoinTranslation.h"
#include "converter/accesssql/SqlClause.h"
#include "base/TextScan.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text statement = decodeInputFile(fuzz::AsBytes(data, size));
  try {
    for (const auto& entry : ClauseKeywords()) {
      Text keyword = entry.key;
      GetSqlClause(keyword, statement, true);
      keyword = entry.key;
      GetSqlClause(keyword, statement, false);
    }
    Text from = u"FROM";
    const Text fromClause = GetSqlClause(from, statement, false);
    std::int16_t position = 1;
    for (int i = 0; i < 1000 && position > 0; ++i) {
      Text keyword;
      GetJoinPart(keyword, fromClause, true, position);
    }
  } catch (const std::exception&) {
  }
  KeyedList<Text> tables, links;
  try {
    TranslateJoins(statement, tables, links, [](const Text&) {});
  } catch (const std::exception&) {
  }
  return 0;
}
