// Cuts an SQL text into tokens as the dialect's server would, refusing
// every character and form the gate does not read: comments, statement
// separators, parameter markers and variables, quotes of other dialects,
// look-alike quotes and spaces, control characters.
#pragma once

#include <cstddef>
#include <vector>

#include "sqlgate/SqlDialect.h"

namespace velmora::sqlgate {

enum class SqlTokenKind : std::uint8_t {
  Word,         // a bare name or keyword
  QuotedName,   // "name", `name`, [name]: text is the name
  String,       // 'text' (and "text" in Access and MariaDB): text is the value
  Number,
  DateLiteral,  // Access #...#: text is what stands between the #
  Symbol,       // ( ) , . * + - / % = == <> != < > <= >= || & | ~ << >> ^ ! backslash
  End,
};

struct SqlToken {
  SqlTokenKind kind = SqlTokenKind::End;
  Text text;
  std::size_t offset = 0;  // in the source text, for messages
};

// The tokens of text, ending with an End token. Throws SqlGateError
// (kRefused for a character or form refused outright, kSyntax for an
// unfinished quote).
// parameterMarks: "?" is a Symbol token (a value bound when the statement
// runs) instead of being refused.
std::vector<SqlToken> LexSql(TextView text, SqlDialect dialect, bool parameterMarks = false);

// True for a character a bare name may hold: ASCII letters, digits and '_',
// and the letters, marks and digits of the world's scripts (no punctuation,
// spaces, symbols or look-alikes of quotes and operators).
bool IsSqlNameCharacter(char16_t c);

}  // namespace velmora::sqlgate
