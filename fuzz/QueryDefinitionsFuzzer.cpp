// libFuzzer target: the query rebuilder and the query export reader, fed
// bytes as MSysQueries rows (first byte even) or as an export's text (odd).
// Neither may crash, loop or leak; a query said to be a view has its SQL,
// and rebuilding is the same every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "migrate/MigrateError.h"
#include "migrate/QueryDefinitions.h"
#include "migrate/QueryExport.h"

namespace {

using velmora::migrate::QueryDefinitionRow;
using velmora::migrate::RebuiltQuery;
using velmora::migrate::SavedQuery;

void Check(const RebuiltQuery& query) {
  if (query.viewable && (query.accessSql.empty() || !query.reason.empty())) std::abort();
}

// Rows of up to three queries: per row an attribute byte, a flag byte, then
// name1, name2 and expression, each ended by a 0 byte; a 0xff attribute
// starts the next query.
std::vector<SavedQuery> Rows(std::string_view bytes) {
  std::vector<SavedQuery> queries(1);
  queries[0].name = "q0";
  std::size_t i = 0;
  auto field = [&]() {
    std::string text;
    while (i < bytes.size() && bytes[i] != '\0') text += bytes[i++];
    if (i < bytes.size()) ++i;
    return text;
  };
  while (i + 2 <= bytes.size()) {
    const auto attribute = static_cast<unsigned char>(bytes[i++]);
    const auto flag = static_cast<signed char>(bytes[i++]);
    if (attribute == 0xff) {
      if (queries.size() == 3) break;
      queries.push_back({"q" + std::to_string(queries.size()), {}});
      continue;
    }
    QueryDefinitionRow row;
    row.attribute = attribute % 13;
    row.flag = flag;
    row.name1 = field();
    row.name2 = field();
    row.expression = field();
    queries.back().rows.push_back(std::move(row));
  }
  return queries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) {
    std::vector<RebuiltQuery> rebuilt;
    for (const SavedQuery& query : Rows(bytes)) {
      rebuilt.push_back(velmora::migrate::RebuildQuery(query));
      Check(rebuilt.back());
      if (velmora::migrate::RebuildQuery(query).accessSql != rebuilt.back().accessSql) std::abort();
    }
    if (velmora::migrate::DependencyOrder(rebuilt).size() != rebuilt.size()) std::abort();
    return 0;
  }
  try {
    Check(velmora::migrate::RebuildExport(velmora::migrate::ParseQueryExport(bytes, "q")));
  } catch (const velmora::migrate::MigrateError&) {
  }
  return 0;
}
