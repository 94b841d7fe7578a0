#include "converter/report/SelectList.h"

#include "converter/core/FailureSteps.h"
#include "converter/lookup/FieldLookup.h"
#include "sql/SqlClause.h"
#include "sql/TextScan.h"

namespace velmora {

namespace {

// The SELECT clause without DISTINCTROW, DISTINCT, brackets and line breaks.
Text CleanSelectClause(TextView statement) {
  Text keyword = u"select";
  Text clause = GetSqlClause(keyword, statement, false);
  for (TextView noise : {TextView(u"distinctrow"), TextView(u"distinct"), TextView(u"["),
                         TextView(u"]"), TextView(u"\r"), TextView(u"\n")}) {
    clause = ReplaceText(clause, noise, u"");
  }
  return clause;
}

// True when the first "(" of item is not followed by a ")".
bool HasOpenCall(TextView item) {
  const std::size_t open = item.find(u'(');
  return open != TextView::npos && item.find(u')', open) == TextView::npos;
}

// 0-based position of what at index 1 or later (ignoring case), or npos.
std::size_t FindAfterFirst(TextView text, TextView what) {
  const std::size_t at = findIgnoreCase(text, what);
  return at != TextView::npos && at >= 1 ? at : TextView::npos;
}

bool IsExpression(TextView item) {
  for (char16_t mark : {u'&', u' ', u'(', u'+'}) {
    const std::size_t at = item.find(mark);
    if (at != TextView::npos && at >= 1) return true;
  }
  return false;
}

void MapItem(ConversionContext& ctx, Text item, designer::DesignerReport* report,
             KeyedList<Text>& columnMap) {
  Text alias;
  const std::size_t as = FindAfterFirst(item, u" as ");
  if (as != Text::npos) {
    alias = trimSpaces(TextView(item).substr(as + 4));
    item.resize(as + 1);
  }

  const std::size_t concatenation = FindAfterFirst(item, u" & ");
  if (concatenation != Text::npos) {
    const Text cut = item.substr(0, concatenation + 1);
    LogStatus(ctx, u"  truncating field from: " + item + u" to: " + cut);
    item = cut;
  }

  Text table;
  Text field;
  SplitTableField(item, table, field);
  if (alias.empty()) alias = field;

  item = trimSpaces(item);
  if (alias.starts_with(u'"') && alias.size() >= 2) alias = alias.substr(1, alias.size() - 2);

  if (IsExpression(item)) {
    if (report != nullptr) {
      RunSkippingFailure([&] { report->SqlExpressions().Add(alias, item); });
    }
    if (!columnMap.contains(alias)) columnMap.add(alias, u"{%" + alias + u"}");
  } else {
    if (!columnMap.contains(alias)) columnMap.add(alias, MakeSafeName(table) + u"." + field);
  }
}

}  // namespace

KeyedList<Text> MapSelectList(ConversionContext& ctx, TextView statement,
                              designer::DesignerReport* report) {
  KeyedList<Text> columnMap;
  Text clause;
  if (!RunSkippingFailure([&] { clause = CleanSelectClause(statement); })) return columnMap;

  std::int16_t position = 1;
  while (position > 0) {
    Text item;
    const bool read = RunSkippingFailure([&] {
      item = trimSpaces(NextToken(clause, position, u","));
      while (HasOpenCall(item) && position > 0) {
        item += u"," + trimSpaces(NextToken(clause, position, u","));
      }
    });
    if (!read) break;
    if (item.empty()) continue;
    RunSkippingFailure([&] { MapItem(ctx, item, report, columnMap); });
  }
  return columnMap;
}

}  // namespace velmora
