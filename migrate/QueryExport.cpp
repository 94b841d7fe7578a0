/*
 * Turns the text of an exported query into named properties, then into finished SQL or design
 * rows, and from there into a RebuiltQuery. The text is first split into lines that remember their
 * indentation, which tells a top-level property from other lines and a continued string from a new
 * property. An export's own SQL wins over its design, and its kind is judged by its leading words
 * rather than by a full parse. A folder is read file by file, so an export that cannot be parsed
 * becomes an entry with a reason while the others go on.
 */
#include "migrate/QueryExport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "migrate/MigrateError.h"
#include "base/Text.h"

namespace velmora::migrate {

namespace {

namespace fs = std::filesystem;
namespace qa = query_attribute;

// The indentation is counted in characters, a tab as one, so it serves only to compare lines and
// to find those at column zero.
struct Line {
  std::size_t indent = 0;
  std::string text;  // without the indentation
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // The test is <= so that a text ending in a newline yields one last empty line, and an empty
  // text yields one empty line; callers skip empty lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Exports with CR LF line ends are cut at the LF, so the CR left over must go or comparisons
    // such as == "End" would fail.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t indent = 0;
    while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
    lines.push_back({indent, std::string(line.substr(indent))});
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

// One quoted chunk at the start of text ("..." with \" \\ and octal
// escapes undone); false when it is not closed.
bool ReadChunk(std::string_view text, std::string& out) {
  // Characters are appended to out, never assigned, so that ReadProperty can join several chunks
  // into one value by passing the same string again.
  if (text.empty() || text[0] != '"') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') return true;
    // A backslash that is the last character escapes nothing and is kept; the loop then ends
    // without a closing quote and the result is false.
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char next = text[++i];
    if (next >= '0' && next <= '7' && i + 2 < text.size()) {
      // Three octal digits make one byte: \015 gives 0*64 + 1*8 + 5 = 13, a carriage return, and
      // \012 gives 10, a line feed.
      out += static_cast<char>((next - '0') * 64 + (text[i + 1] - '0') * 8 + (text[i + 2] - '0'));
      i += 2;
    } else {
      out += next;
    }
  }
  // No closing quote was found; out already holds what was read, so a caller must not use it after
  // false.
  return false;
}

// A property line "Name =value" or 'dbType "Name" ="value"', with the quoted
// chunks of the lines after it that continue the value.
struct Property {
  std::string name;
  std::string value;
};

// The cast to unsigned char matters: isalnum is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits 'Name =rest' or 'dbType "Name" =rest'; false for any other line.
bool SplitProperty(const std::string& text, std::string& name, std::string& rest) {
  std::size_t i = 0;
  // For dbMemo "SQL" ="SELECT 1" the type ends at i = 6 and the closing quote is at 11, so name
  // takes 3 characters from 8 and rest starts at 14, just after the equals sign.
  if (text.rfind("db", 0) == 0) {
    i = 2;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
    if (i + 1 < text.size() && text[i] == ' ' && text[i + 1] == '"') {
      const std::size_t close = text.find('"', i + 2);
      if (close == std::string::npos || text.compare(close + 1, 2, " =") != 0) return false;
      name = text.substr(i + 2, close - i - 2);
      rest = text.substr(close + 3);
      return true;
    }
    // The line begins with "db" but has no quoted name after it, so it is read again from its
    // start as a plain Name =value line.
    i = 0;
  }
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  while (i < text.size() && IsWordChar(text[i])) ++i;
  // The name must be followed by exactly a space and an equals sign; i == 0 means that there was
  // no name at all.
  if (i == 0 || text.compare(i, 2, " =") != 0) return false;
  name = text.substr(0, i);
  rest = text.substr(i + 2);
  return true;
}

// Reads the property that starts at lines[i] and leaves i on the last line it used, so the
// caller's own ++i goes on with the next one. False leaves i where it was.
bool ReadProperty(const std::vector<Line>& lines, std::size_t& i, Property& property) {
  std::string rest;
  if (!SplitProperty(lines[i].text, property.name, rest)) return false;
  property.value.clear();
  // A value without quotes, as in Operation =1, is the rest of the line as it stands and cannot
  // continue below.
  if (rest.empty() || rest[0] != '"') {
    property.value = rest;
    return true;
  }
  if (!ReadChunk(rest, property.value)) {
    // i counts from zero, the message counts lines from one.
    throw MigrateError(migrate_errnum::kNotAccess, "line " + std::to_string(i + 1) + ": a string is not closed");
  }
  // Long strings go on in quoted chunks on the lines below, indented more.
  const std::size_t indent = lines[i].indent;
  // Both conditions are needed: the deeper indentation ties the chunk to this property, and the
  // opening quote tells it from a nested line of another sort.
  while (i + 1 < lines.size() && lines[i + 1].indent > indent && !lines[i + 1].text.empty() &&
         lines[i + 1].text[0] == '"') {
    ++i;
    if (!ReadChunk(lines[i].text, property.value)) {
      throw MigrateError(migrate_errnum::kNotAccess, "line " + std::to_string(i + 1) + ": a string is not closed");
    }
  }
  return true;
}

// Leading digits are enough for stoll, so text after them is ignored. Text without a number, or
// one too large for 64 bits, gives 0 instead of an exception.
std::int64_t Number(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The rows of one designer block: an item starts at its key property
// (Name, Expression, LeftTable).
void ReadDesignBlock(const std::string& block, const std::vector<Property>& properties, SavedQuery& design) {
  // Stays -1 for a block whose name is not listed below; such a block adds no rows.
  int attribute = -1;
  std::string key = "Expression";
  if (block == "InputTables") {
    attribute = qa::kInput;
    key = "Name";
  } else if (block == "OutputColumns") {
    attribute = qa::kColumn;
  } else if (block == "Joins") {
    attribute = qa::kJoin;
    key = "LeftTable";
  } else if (block == "Groups") {
    attribute = qa::kGroupBy;
  } else if (block == "OrderBy") {
    attribute = qa::kOrderBy;
  } else if (block == "Parameters") {
    attribute = qa::kParameter;
    key = "Name";
  } else if (block == "Where") {
    attribute = qa::kWhere;
  } else if (block == "Having") {
    attribute = qa::kHaving;
  }
  if (attribute < 0) return;
  // Holds an alias met before its item until the key property creates the row that takes it.
  std::string alias;
  // Points into design.rows, and push_back may move the rows, so it is set anew right after each
  // push_back and nothing else may add rows while it is in use.
  QueryDefinitionRow* current = nullptr;
  for (const Property& p : properties) {
    if (p.name == key) {
      design.rows.push_back({attribute, "", "", "", 0});
      current = &design.rows.back();
      if (attribute == qa::kInput || attribute == qa::kParameter) {
        current->name1 = p.value;
        current->name2.clear();
      } else if (attribute == qa::kJoin) {
        current->name1 = p.value;
      } else {
        current->expression = p.value;
        // With Alias ="Total" followed by Expression ="Sum(x)", the row gets expression Sum(x) and
        // name1 Total; without an alias name1 stays empty.
        current->name1 = alias;
      }
      // Cleared so that the next item without an alias does not inherit this one.
      alias.clear();
      continue;
    }
    if (p.name == "Alias") {
      // An input's alias follows its name; a column's comes before it.
      if (attribute == qa::kInput && current != nullptr) {
        current->name2 = p.value;
      } else {
        alias = p.value;
      }
      continue;
    }
    // Properties before the first key belong to no row and are dropped.
    if (current == nullptr) continue;
    if (p.name == "RightTable") current->name2 = p.value;
    if (p.name == "Expression" && attribute == qa::kJoin) current->expression = p.value;
    if (p.name == "Flag") {
      const std::int64_t flag = Number(p.value);
      if (attribute == qa::kOrderBy) {
        // MSysQueries rows mark a descending sort by "D" in name1, while the export marks it by
        // the flag 1, so the flag is converted here.
        current->name1 = flag == 1 ? "D" : "";
      } else {
        current->flag = flag;
      }
    }
    if (p.name == "GroupLevel") current->flag = Number(p.value);
  }
}

// The first word of sql after a PARAMETERS declaration, upper-cased.
std::string FirstWord(const std::string& sql, std::size_t from) {
  // Skips spaces and opening parentheses, so that "(SELECT a ..." also gives SELECT. The result is
  // empty when no letter follows.
  std::size_t i = from;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  std::size_t end = i;
  while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
  std::string word = sql.substr(i, end - i);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

std::string Tidy(std::string sql) {
  // Line ends inside the SQL become plain \n, and trailing blank lines are cut below.
  sql.erase(std::remove(sql.begin(), sql.end(), '\r'), sql.end());
  while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.back()))) sql.pop_back();
  return sql;
}

}  // namespace

// Walks the lines once: a Begin at column zero opens a block, whose properties are gathered and
// handed over together, and other lines at column zero are read as single properties. Both kinds
// add rows to the same design, so an export holding both SQL and design keeps both.
QueryExport ParseQueryExport(std::string_view text, const std::string& name) {
  QueryExport result;
  result.name = name;
  result.design.name = name;
  const std::vector<Line> lines = SplitLines(text);
  bool operation = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (line.text.empty()) continue;
    if (line.indent == 0 && line.text.rfind("Begin", 0) == 0) {
      // "Begin InputTables" gives InputTables from position 6; a bare Begin gives an empty name,
      // which matches no designer block.
      const std::string block = line.text.size() > 6 ? line.text.substr(6) : std::string();
      std::vector<Property> properties;
      int depth = 1;
      // Nested blocks only move depth up and down; their properties are skipped, so those of the
      // inner blocks never mix with the outer block's own.
      for (++i; i < lines.size() && depth > 0; ++i) {
        const std::string& inner = lines[i].text;
        if (inner == "End") {
          --depth;
        } else if (inner.rfind("Begin", 0) == 0) {
          ++depth;
        } else if (depth == 1) {
          Property p;
          if (ReadProperty(lines, i, p)) properties.push_back(std::move(p));
        }
        // Leaves before the loop's ++i, so i rests on the End line and the outer loop steps past
        // it without losing a line.
        if (depth == 0) break;
      }
      if (depth != 0) throw MigrateError(migrate_errnum::kNotAccess, "the block Begin " + block + " has no End");
      ReadDesignBlock(block, properties, result.design);
      continue;
    }
    if (line.indent != 0) continue;
    Property p;
    if (!ReadProperty(lines, i, p)) continue;
    if (p.name == "SQL") result.sql = Tidy(p.value);
    if (p.name == "Connect") result.connect = p.value;
    if (p.name == "Operation") {
      operation = true;
      // The type row goes in front of the rows already read, wherever the Operation line stands in
      // the export.
      result.design.rows.insert(result.design.rows.begin(), {qa::kType, "", "", "", Number(p.value)});
    }
    if (p.name == "Option" || p.name == "RowCount") {
      // Option and RowCount share one kFlags row, created by whichever comes first, so the flag
      // bits and the TOP count end up together.
      auto flags = std::find_if(result.design.rows.begin(), result.design.rows.end(),
                                [](const QueryDefinitionRow& r) { return r.attribute == qa::kFlags; });
      if (flags == result.design.rows.end()) {
        result.design.rows.push_back({qa::kFlags, "", "", "", 0});
        // push_back may have invalidated the iterator, so it is taken again from the vector.
        flags = result.design.rows.end() - 1;
      }
      if (p.name == "Option") flags->flag = Number(p.value);
      // "10," or "25,1": the TOP count, then a 1 for PERCENT.
      if (p.name == "RowCount") flags->name1 = p.value.substr(0, p.value.find(','));
    }
    if (p.name == "Where") result.design.rows.push_back({qa::kWhere, "", "", p.value, 0});
    if (p.name == "Having") result.design.rows.push_back({qa::kHaving, "", "", p.value, 0});
  }
  result.hasDesign = operation;
  // An empty SQL string counts as none; with an Operation line the design can still be rebuilt.
  if (result.sql.empty() && !operation) {
    throw MigrateError(migrate_errnum::kNotAccess, "not a query export (no SQL and no Operation)");
  }
  return result;
}

// Works by elimination: each case that cannot be a view sets reason, and the query is viewable
// only if reason is still empty at the end.
RebuiltQuery RebuildExport(const QueryExport& query) {
  if (query.sql.empty()) return RebuildQuery(query.design);
  RebuiltQuery result;
  result.name = query.name;
  result.accessSql = query.sql;
  const std::string& sql = query.sql;
  // Lower-casing changes no lengths, so positions found in lower are valid in sql too.
  const std::string lower = Lower(sql);
  std::size_t start = 0;
  if (FirstWord(sql, 0) == "PARAMETERS") {
    const std::size_t declaration = lower.find("parameters") + 10;
    // Without a semicolon find gives npos, which min turns into the end of the text; nothing is
    // then left after the declaration and word is empty.
    const std::size_t end = std::min(sql.find(';', declaration), sql.size());
    start = end == sql.size() ? end : end + 1;
    std::string list = Tidy(sql.substr(declaration, end - declaration));
    // For an all-blank list find_first_not_of gives npos, and min keeps the count within the
    // string.
    list.erase(0, std::min(list.size(), list.find_first_not_of(" \t\n")));
    result.reason = "a parameter query (" + list + "): a view takes no parameters";
  }
  const std::string word = FirstWord(sql, start);
  // SELECT ... INTO t FROM: a make-table query.
  auto wordAt = [&](const char* word) {
    const std::string w = word;
    // Matches inside longer words are passed over: from_date is no FROM, because the underscore
    // after it is a word character.
    for (std::size_t at = lower.find(w, start); at != std::string::npos; at = lower.find(w, at + 1)) {
      const std::size_t end = at + w.size();
      if ((at == 0 || !IsWordChar(lower[at - 1])) && (end >= lower.size() || !IsWordChar(lower[end]))) return at;
    }
    return std::string::npos;
  };
  // In "SELECT a INTO t FROM s" into is 9 and from is 16, so INTO comes first and marks a
  // make-table query.
  const std::size_t into = wordAt("into"), from = wordAt("from");
  // Tested before the words, since a pass-through query may well begin with SELECT. The action
  // cases below replace a parameter reason already set; a plain SELECT keeps it.
  if (Lower(query.connect).rfind("odbc;", 0) == 0) {
    result.kind = QueryKind::PassThrough;
    result.reason = "a pass-through query: its SQL is the server's own, not Access SQL";
  } else if (word == "TRANSFORM") {
    result.kind = QueryKind::Crosstab;
    result.reason = "a crosstab query: its columns come from the data, which a view cannot do";
  } else if (word == "INSERT") {
    result.kind = QueryKind::Append;
    result.reason = "an append query (an action, not a view)";
  } else if (word == "UPDATE") {
    result.kind = QueryKind::Update;
    result.reason = "an update query (an action, not a view)";
  } else if (word == "DELETE") {
    result.kind = QueryKind::Delete;
    result.reason = "a delete query (an action, not a view)";
  } else if (word == "CREATE" || word == "ALTER" || word == "DROP") {
    result.kind = QueryKind::DataDefinition;
    result.reason = "a data-definition query (it changes the schema)";
  } else if (word == "SELECT" && into != std::string::npos && (from == std::string::npos || into < from)) {
    result.kind = QueryKind::MakeTable;
    result.reason = "a make-table query (an action, not a view)";
  } else if (word != "SELECT") {
    if (result.reason.empty()) {
      result.reason = "its SQL is not a SELECT (it begins with " + (word.empty() ? std::string("no word") : word) + ")";
    }
  } else if (lower.find("union") != std::string::npos) {
    result.kind = QueryKind::Union;
  }
  if (result.reason.empty() && (lower.find("[forms]!") != std::string::npos || lower.find("forms!") != std::string::npos)) {
    result.reason = "it reads a form's control ([Forms]!...), which only Access has";
  }
  result.viewable = result.reason.empty();
  return result;
}

std::vector<RebuiltQuery> ReadQueryExports(const std::string& folder) {
  std::error_code error;
  std::vector<fs::path> files;
  // If the folder cannot be opened, error is set and the loop runs zero times, so the check after
  // it decides.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string extension = Lower(entry.path().extension().string());
    if (entry.is_regular_file() &&
        (extension == ".bas" || extension == ".txt" || extension == ".qry" || extension == ".query")) {
      files.push_back(entry.path());
    }
  }
  if (error) throw MigrateError(migrate_errnum::kCannotOpen, "cannot list " + folder + ": " + error.message());
  // The order of a directory listing is unspecified; sorting makes the result the same on each
  // run.
  std::sort(files.begin(), files.end());
  std::vector<RebuiltQuery> queries;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    // Binary mode hands decodeInputFile the bytes unchanged, without newline conversion.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      queries.push_back(RebuildExport(ParseQueryExport(toUtf8(decodeInputFile(bytes)), name)));
    } catch (const MigrateError& e) {
      // viewable stays false and accessSql empty, so CreateViews lists the query with this reason
      // and creates nothing.
      RebuiltQuery unreadable;
      unreadable.name = name;
      unreadable.reason = file.filename().string() + " cannot be read: " + e.what();
      queries.push_back(std::move(unreadable));
    }
  }
  return queries;
}

}  // namespace velmora::migrate
