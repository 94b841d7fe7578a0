#include "converter/report/SelectList.h"

#include <optional>
#include <vector>

#include "converter/core/FailureSteps.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/accesssql/SqlClause.h"
#include "base/TextScan.h"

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

// What mapping a select list does besides building its column map, in
// order: messages logged, and SQL expressions added to the report.
struct SelectListEffect {
  bool expression;  // else a message
  Text first;       // the message, or the expression's alias
  Text second;      // the expression's text
};

// One mapping of a select list: its effects are done as they are recorded,
// so that the same mapping can be done again for another report from the
// record alone.
struct SelectListMapping {
  std::vector<SelectListEffect> effects;
  KeyedList<Text> columnMap;
  bool clean = true;  // no step failed: the record says all there is to do
};

void logTruncation(ConversionContext& ctx, SelectListMapping& mapping, Text message) {
  LogStatus(ctx, message);
  mapping.effects.push_back({false, std::move(message), Text()});
}

void addExpression(designer::DesignerReport* report, const Text& alias, const Text& item) {
  if (report != nullptr) {
    RunSkippingFailure([&] { report->SqlExpressions().Add(alias, item); });
  }
}

void recordExpression(designer::DesignerReport* report, SelectListMapping& mapping, const Text& alias,
                      const Text& item) {
  addExpression(report, alias, item);
  mapping.effects.push_back({true, alias, item});
}

void MapItem(ConversionContext& ctx, Text item, designer::DesignerReport* report,
             SelectListMapping& mapping) {
  Text alias;
  const std::size_t as = FindAfterFirst(item, u" as ");
  if (as != Text::npos) {
    alias = trimSpaces(TextView(item).substr(as + 4));
    item.resize(as + 1);
  }

  const std::size_t concatenation = FindAfterFirst(item, u" & ");
  if (concatenation != Text::npos) {
    const Text cut = item.substr(0, concatenation + 1);
    logTruncation(ctx, mapping, u"  truncating field from: " + item + u" to: " + cut);
    item = cut;
  }

  Text table;
  Text field;
  SplitTableField(item, table, field);
  if (alias.empty()) alias = field;

  item = trimSpaces(item);
  if (alias.starts_with(u'"') && alias.size() >= 2) alias = alias.substr(1, alias.size() - 2);

  KeyedList<Text>& columnMap = mapping.columnMap;
  if (IsExpression(item)) {
    recordExpression(report, mapping, alias, item);
    if (!columnMap.contains(alias)) columnMap.add(alias, u"{%" + alias + u"}");
  } else {
    if (!columnMap.contains(alias)) columnMap.add(alias, MakeSafeName(table) + u"." + field);
  }
}

SelectListMapping mapStatement(ConversionContext& ctx, TextView statement,
                               designer::DesignerReport* report) {
  SelectListMapping mapping;
  Text clause;
  if (!RunSkippingFailure([&] { clause = CleanSelectClause(statement); })) {
    mapping.clean = false;
    return mapping;
  }

  std::int16_t position = 1;
  while (position > 0) {
    Text item;
    const bool read = RunSkippingFailure([&] {
      item = trimSpaces(NextToken(clause, position, u","));
      while (HasOpenCall(item) && position > 0) {
        item += u"," + trimSpaces(NextToken(clause, position, u","));
      }
    });
    if (!read) {
      mapping.clean = false;
      break;
    }
    if (item.empty()) continue;
    if (!RunSkippingFailure([&] { MapItem(ctx, item, report, mapping); })) mapping.clean = false;
  }
  return mapping;
}

}  // namespace

KeyedList<Text> MapSelectList(ConversionContext& ctx, TextView statement,
                              designer::DesignerReport* report) {
  // Reports of one run mostly share their record source: the mapping of
  // the last statement is done again from its record. One in which a step
  // failed is mapped anew each time, so that the failure recurs as before.
  struct Mapped {
    Text statement;
    SelectListMapping mapping;
  };
  thread_local std::optional<Mapped> last;
  if (last && last->statement == statement) {
    for (const SelectListEffect& effect : last->mapping.effects) {
      if (effect.expression) addExpression(report, effect.first, effect.second);
      else LogStatus(ctx, effect.first);
    }
    return last->mapping.columnMap;
  }
  SelectListMapping mapping = mapStatement(ctx, statement, report);
  if (!mapping.clean) return std::move(mapping.columnMap);
  last = Mapped{Text(statement), std::move(mapping)};
  return last->mapping.columnMap;
}

}  // namespace velmora
