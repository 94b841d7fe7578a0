// The real Access exports whose record source is a SELECT, imported,
// converted and printed against SQLite data made for them here: each prints
// as many records as the same SELECT returns from that data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/tests/EngineTestSupport.h"
#include "sqlgate/AccessTranslation.h"
#include "sqlgate/ParametersDeclaration.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlGateError.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;
using sqlgate::SqlNode;
using K = sqlgate::SqlNodeKind;

fs::path sharedExports() { return fs::path(VELMORA_TEST_SOURCE_DIR) / ".." / "shared" / "saveastext"; }

// The value of a layout's first "<name> = ..." line, without its quotes.
std::string layoutValue(const std::string& layout, const std::string& name, std::size_t from = 0) {
  const std::size_t at = layout.find(name + " = ", from);
  if (at == std::string::npos) return "";
  const std::size_t start = at + name.size() + 3;
  std::string value = layout.substr(start, layout.find_first_of("\r\n", start) - start);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// Tables and their columns for the statement: every column it names, and
// the fields the layout's text boxes show (for "Table.*").
// Column names compare as SQLite compares them: ignoring ASCII case.
struct IgnoringCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
};

struct Schema {
  std::map<std::string, std::set<std::string, IgnoringCase>, IgnoringCase> tables;
};

void collect(const SqlNode& n, std::map<std::string, std::string>& aliases, std::vector<std::vector<std::string>>& refs) {
  if (n.kind == K::TableRef) {
    const std::string table = toUtf8(n.names.back().text);
    aliases[table] = table;
    for (const SqlNode& c : n.children)
      if (c.kind == K::Alias) aliases[toUtf8(c.names[0].text)] = table;
  }
  if (n.kind == K::Column) {
    std::vector<std::string> parts;
    for (const auto& p : n.names) parts.push_back(toUtf8(p.text));
    refs.push_back(parts);
  }
  for (const SqlNode& c : n.children) collect(c, aliases, refs);
}

Schema schemaFor(const SqlNode& tree, const std::vector<std::string>& shownFields) {
  std::map<std::string, std::string> aliases;
  std::vector<std::vector<std::string>> refs;
  collect(tree, aliases, refs);
  Schema schema;
  std::string first;
  for (const auto& [alias, table] : aliases) {
    schema.tables[table];
    if (first.empty()) first = table;
  }
  auto isParameter = [](const std::string& name) { return name.find_first_of(": ") != std::string::npos; };
  for (const auto& parts : refs) {
    if (parts.size() >= 2 && aliases.count(parts[parts.size() - 2]) != 0) {
      schema.tables[aliases[parts[parts.size() - 2]]].insert(parts.back());
    } else if (parts.size() == 1 && !isParameter(parts[0]) && schema.tables.size() == 1) {
      schema.tables[first].insert(parts[0]);
    }
  }
  if (schema.tables.size() == 1)
    for (const std::string& f : shownFields)
      if (!f.empty() && f[0] != '=' && !isParameter(f)) schema.tables[first].insert(f);
  return schema;
}

// Twelve rows per table; every column holds small whole numbers (and Null
// now and then), so conditions and parameters select some rows and not others.
std::string schemaSql(const Schema& schema) {
  std::string sql;
  for (const auto& [table, columns] : schema.tables) {
    std::string list;
    for (const auto& c : columns) list += std::string(list.empty() ? "" : ", ") + "\"" + c + "\" NUMERIC";
    if (list.empty()) list = "\"id\" NUMERIC";
    sql += "CREATE TABLE \"" + table + "\" (" + list + ");\n";
    for (int row = 0; row < 12; ++row) {
      std::string values;
      int j = 0;
      for (std::size_t k = 0; k < std::max<std::size_t>(columns.size(), 1); ++k, ++j) {
        const int v = (row * 7 + j * 3) % 5 - 2;
        values += std::string(values.empty() ? "" : ", ") + ((row + j) % 6 == 5 ? "NULL" : std::to_string(v));
      }
      sql += "INSERT INTO \"" + table + "\" VALUES (" + values + ");\n";
    }
  }
  return sql;
}

TEST(SharedSelectExports, EachPrintsAsManyRecordsAsItsSelectReturns) {
  if (!fs::exists(sharedExports())) GTEST_SKIP() << "the shared Access exports are not in " << sharedExports();
  velmora::testing::TempDir work;
  const CommandOutcome imported =
      RunCommand(ShellQuoted(VELMORA_IMPORT_PROGRAM) + " --dsn SharedSelect --out " +
                     ShellQuoted((work.path() / "layouts").string()) + " " + ShellQuoted(sharedExports().string()),
                 work.path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(work.path() / "layouts")) {
    if (entry.path().extension() != ".lyt") continue;
    const std::string layout = ReadWhole(entry.path());
    const std::string recordSource = layoutValue(layout, "RecordSource");
    if (recordSource.rfind("SELECT", 0) != 0 && recordSource.rfind("PARAMETERS", 0) != 0) continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name + ": " + recordSource);

    std::vector<sqlgate::DeclaredParameter> declared;
    const Text statement(sqlgate::SplitParametersDeclaration(fromUtf8(recordSource), declared));
    const SqlNode tree = sqlgate::GateSqlSelect(statement, sqlgate::SqlDialect::Access).tree;
    std::vector<std::string> shown;
    for (std::size_t at = layout.find("ControlSource = "); at != std::string::npos;
         at = layout.find("ControlSource = ", at + 1))
      shown.push_back(layoutValue(layout, "ControlSource", at));
    const fs::path folder = work.path() / name;
    fs::create_directories(folder / "config");
    velmora::testing::TempDir dataDir;
    velmora::testing::SqliteDataSource data(dataDir, "SharedSelect", schemaSql(schemaFor(tree, shown)));

    std::ofstream(folder / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
    fs::copy_file(entry.path(), folder / (name + ".lyt"));
    std::ofstream(folder / "reports.txt") << (folder / (name + ".lyt")).string() << "\n";
    RunCommand("VELMORA_UI=console XDG_CONFIG_HOME=" + ShellQuoted((folder / "config").string()) + " " +
                   ShellQuoted(VELMORA11_PROGRAM) + " " + ShellQuoted((folder / "reports.txt").string()),
               folder);
    const std::string log = ReadWhole(folder / "ReportConversion.txt");
    ASSERT_TRUE(fs::exists(folder / (name + ".rpt"))) << log;
    const nlohmann::json file = nlohmann::json::parse(ReadWhole(folder / (name + ".rpt")));

    // Parameters are answered 1, 3, 1, 3, ... in the order asked.
    std::map<std::string, std::string> answers;
    std::vector<std::string> args = {"--text"};
    if (file["report"].contains("parameters")) {
      int k = 0;
      for (const auto& p : file["report"]["parameters"]) {
        answers[p["name"]] = k++ % 2 == 0 ? "1" : "3";
        args.push_back("--param");
        args.push_back(p["name"].get<std::string>() + "=" + answers[p["name"]]);
      }
    }
    std::string command = "LC_ALL=C.UTF-8 setsid " + ShellQuoted(VELMORA_RENDER_BINARY);
    for (const auto& a : args) command += " " + ShellQuoted(a);
    const CommandOutcome printed = RunCommand(command + " " + ShellQuoted((folder / (name + ".rpt")).string()), folder);
    ASSERT_TRUE(printed.status == 0 || printed.status == 3) << printed.err << "\n" << log;

    // The same SELECT, run by SQLite itself with the same answers spliced in
    // as numbers (this side's own input). One that has no SQLite equivalent
    // prints no record, and the log says why.
    std::vector<Text> marks;
    sqlgate::GatedSql sqlite;
    try {
      sqlite = sqlgate::TranslateAccessSelect(
          statement, sqlgate::SqlDialect::Sqlite,
          [&](const std::vector<sqlgate::SqlName>& ref) {
            return answers.count(toUtf8(sqlgate::AccessParameterName(ref))) != 0;
          },
          marks);
    } catch (const sqlgate::SqlGateError& e) {
      EXPECT_NE(log.find(toUtf8(e.description())), std::string::npos) << log;
      EXPECT_NE(printed.out.find("end: 0 records"), std::string::npos) << printed.out;
      ++checked;
      continue;
    }
    std::string sql = toUtf8(sqlite.sql);
    for (const Text& mark : marks) sql.replace(sql.find('?'), 1, answers.at(toUtf8(mark)));
    const std::string expected = QueryColumn(data.databasePath(), "SELECT count(*) FROM (" + sql + ")").at(0);
    int details = 0;
    for (std::size_t at = printed.out.find("\nD #"); at != std::string::npos; at = printed.out.find("\nD #", at + 1))
      ++details;
    if (printed.out.rfind("D #", 0) == 0) ++details;
    EXPECT_EQ(std::to_string(details), expected) << printed.out << printed.err << "\n" << log;
    ++checked;
  }
  EXPECT_GE(checked, 4) << "the shared exports with a SELECT record source";
}

}  // namespace
}  // namespace velmora::engine::test
