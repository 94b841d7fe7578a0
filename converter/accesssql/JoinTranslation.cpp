#include "converter/accesssql/JoinTranslation.h"

#include <cstdint>

#include "base/OperationError.h"
#include "converter/accesssql/SqlClause.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

bool contains(TextView text, TextView part) { return findIgnoreCase(text, part) != TextView::npos; }

// A segment without a join keyword is a table unless it reads as a condition.
bool isCondition(TextView text) {
  for (TextView mark : {u">", u"=", u"<", u" like ", u" between "}) {
    if (contains(text, mark)) return true;
  }
  return false;
}

// Marks outer joins in "(+)" notation: a left join makes every "=" "= (+)",
// a right join "(+) =".
Text markOuterJoin(const Text& onText, TextView joinKeyword) {
  if (contains(joinKeyword, u"left")) return ReplaceText(onText, u"=", u"= (+)");
  if (contains(joinKeyword, u"right")) return ReplaceText(onText, u"=", u"(+) =");
  return onText;
}

void addConditions(KeyedList<Text>& links, TextView onText) {
  std::size_t at = findIgnoreCase(onText, u" and ");
  while (at != TextView::npos) {
    AddLinkCondition(links, onText.substr(0, at));
    onText = onText.substr(at + 5);
    at = findIgnoreCase(onText, u" and ");
  }
  AddLinkCondition(links, onText);
}

// "LEFT OUTER JOIN" and "RIGHT OUTER JOIN" are the long forms of LEFT JOIN
// and RIGHT JOIN; shortened first so the outer join keeps its side. A bare
// "OUTER JOIN" is read as JOIN, so it becomes that word here too and the
// text left of the join keyword holds no stray "OUTER".
Text shortenOuterJoins(TextView from) {
  Text out = ReplaceText(from, u"left outer join", u"Left Join");
  out = ReplaceText(out, u"right outer join", u"Right Join");
  return ReplaceText(out, u"outer join", u"Join");
}

// Adds each comma-separated table reference (an alias after a name stays
// with it); empty pieces are passed over.
void addTableList(KeyedList<Text>& tables, TextView list) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == u',') {
      const TextView piece = list.substr(begin, i - begin);
      if (!trimSpaces(piece).empty()) AddTableName(tables, piece);
      begin = i + 1;
    }
  }
}

void translate(TextView statement, KeyedList<Text>& tables, KeyedList<Text>& links) {
  Text clauseKeyword = u"from";
  const Text from = GetSqlClause(clauseKeyword, statement, false);
  if (from.empty()) return;

  // No join in the FROM clause itself (the statement's join is in a subquery
  // or a literal): it is a plain table list.
  if (!contains(from, u"join")) {
    addTableList(tables, from);
    return;
  }

  Text working = shortenOuterJoins(trimSpaces(from));
  if (working.empty() || working.front() != u'(') working = u"(" + working + u")";

  std::int16_t position = 1;
  while (position > 0) {
    // The innermost parenthesised group that closes first, or the whole text.
    Text segment;
    if (!working.empty() && working.front() == u'(') {
      std::int16_t scan = 1;
      segment = NextEnclosed(working, scan, u"(", u")");
    }
    if (segment.empty()) segment = working;

    position = 1;
    Text joinKeyword = u"join";
    const Text joined = trimSpaces(GetJoinPart(joinKeyword, segment, false, position));
    if (!joined.empty()) AddTableName(tables, joined);

    if (position == 0) {
      const Text rest = trimSpaces(segment);
      if (!rest.empty() && !isCondition(rest)) AddTableName(tables, rest);
      return;
    }

    const std::size_t keywordAt = findIgnoreCase(segment, joinKeyword);
    if (joinKeyword.empty() || keywordAt == TextView::npos) {
      throwInvalidArgument(u"join keyword \"" + joinKeyword + u"\" not found in \"" + segment + u"\"");
    }
    const Text leftSide = segment.substr(0, keywordAt);

    Text onKeyword = u"on";
    const Text onText = markOuterJoin(GetJoinPart(onKeyword, segment, false, position), joinKeyword);
    addConditions(links, onText);

    const std::size_t before = working.size();
    working = ReplaceText(working, u"(" + segment + u")", leftSide);
    if (working.size() == before) working = ReplaceText(working, segment, leftSide);
  }
}

}  // namespace

void AddTableName(KeyedList<Text>& tables, TextView text) {
  Text name = ReplaceText(text, u"(", u"");
  name = ReplaceText(name, u")", u"");
  name = StripBrackets(trimSpaces(name));
  tables.add(name, name);
}

void AddLinkCondition(KeyedList<Text>& links, TextView text) {
  Text condition = trimSpaces(text);
  if (!condition.empty() && condition.back() == u')' &&
      CountOccurrences(condition, u")") > CountOccurrences(condition, u"(")) {
    condition.pop_back();
  }
  links.addUnkeyed(std::move(condition));
}

void TranslateJoins(TextView statement, KeyedList<Text>& tables, KeyedList<Text>& links,
                    const LogSink& log) {
  Text description;
  try {
    translate(statement, tables, links);
    return;
  } catch (const OperationError& e) {
    description = e.description();
  } catch (const std::exception& e) {
    description = fromUtf8(e.what());
  }
  if (log) {
    log(u"  Error: " + description);
    log(u"  Couldn't convert SQL: " + Text(statement));
  }
}

}  // namespace velmora
