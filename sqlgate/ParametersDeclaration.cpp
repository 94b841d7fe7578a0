/*
 * Cuts a leading PARAMETERS declaration off an Access statement and lists what it declares.
 * SplitParametersDeclaration looks for the word, then goes from separator to separator with
 * nextSeparator and hands each stretch to readItem until a ';' ends the declaration. A malformed
 * declaration throws SqlGateError with kSyntax.
 */
#include "sqlgate/ParametersDeclaration.h"

#include "sqlgate/SqlGateError.h"

namespace velmora::sqlgate {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

[[noreturn]] void malformed(const Text& what) {
  throw SqlGateError(gate_errnum::kSyntax, u"the PARAMETERS declaration " + what);
}

// Positions of the declaration's separators (',' between items, the closing
// ';') outside brackets, quotes and parentheses.
std::size_t nextSeparator(TextView text, std::size_t from) {
  // Depth keeps the comma of a type such as Decimal(10, 2) from ending the item.
  int depth = 0;
  char16_t quote = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == u'[') {
      // Holds the character that closes the stretch, so a ',' or ';' inside [Start, or end] is
      // passed over.
      quote = u']';
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')') {
      --depth;
    } else if (depth == 0 && (c == u',' || c == u';')) {
      return i;
    }
  }
  return TextView::npos;
}

DeclaredParameter readItem(TextView item) {
  const Text trimmed = trimSpaces(item);
  DeclaredParameter p;
  std::size_t typeStart = 0;
  if (!trimmed.empty() && trimmed[0] == u'[') {
    const std::size_t close = trimmed.find(u']');
    if (close == Text::npos) malformed(u"has a name without its closing ']'");
    p.name = trimmed.substr(1, close - 1);
    typeStart = close + 1;
  } else {
    std::size_t end = 0;
    while (end < trimmed.size() && !isBlank(trimmed[end])) ++end;
    p.name = trimmed.substr(0, end);
    typeStart = end;
  }
  if (trimSpaces(p.name).empty()) malformed(u"has an item without a name");
  p.type = trimSpaces(TextView(trimmed).substr(typeStart));
  return p;
}

}  // namespace

TextView SplitParametersDeclaration(TextView statement, std::vector<DeclaredParameter>& declared) {
  declared.clear();
  std::size_t start = 0;
  while (start < statement.size() && isBlank(statement[start])) ++start;
  constexpr TextView kWord = u"parameters";
  if (!startsWithIgnoreCase(statement.substr(start), kWord)) return statement;
  std::size_t at = start + kWord.size();
  // A longer word such as ParametersOld is no declaration; the statement is then returned whole
  // and declared stays empty.
  if (at >= statement.size() || !(isBlank(statement[at]) || statement[at] == u'[')) return statement;
  for (;;) {
    const std::size_t sep = nextSeparator(statement, at);
    if (sep == TextView::npos) malformed(u"does not end with ';'");
    declared.push_back(readItem(statement.substr(at, sep - at)));
    at = sep + 1;
    // The rest is a view into the caller's text, valid only as long as that text.
    if (statement[sep] == u';') return statement.substr(at);
  }
}

}  // namespace velmora::sqlgate
