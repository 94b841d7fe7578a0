// Northwind's saved queries as views, each with the same result computed
// independently in plain SQL over the migrated tables (valid in SQLite and
// PostgreSQL alike), and the comparison of the two.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::migrate::testing {

struct ViewCase {
  const char* view;
  const char* viewSelect;         // what is read of the view, in a fixed order
  const char* independentSelect;  // the same rows computed from the tables
};

const std::vector<ViewCase>& NorthwindViewCases();

using TextRows = std::vector<std::vector<std::optional<std::string>>>;

// "" when a and b hold the same rows (numbers equal within a cent), else
// the first difference.
std::string CompareRows(const TextRows& a, const TextRows& b);

}  // namespace velmora::migrate::testing
