#include "converter/accesssql/SqlClause.h"

#include <vector>

#include "base/OperationError.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

KeyedList<Text> makeKeywordTable(std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
  KeyedList<Text> table;
  for (const auto& [word, standsFor] : rows) table.add(word, standsFor);
  return table;
}

// The text being cut, with every CR LF pair turned into one space, and for
// each of its characters the range of the original text it came from.
struct WorkingText {
  Text text;
  std::vector<std::size_t> begin;  // index in the original text
  std::vector<std::size_t> end;    // one behind, in the original text
};

WorkingText makeWorkingText(TextView original, std::size_t from) {
  WorkingText w;
  w.text.reserve(original.size() - from);
  w.begin.reserve(original.size() - from);
  w.end.reserve(original.size() - from);
  for (std::size_t i = from; i < original.size(); ++i) {
    const bool lineBreak = original[i] == u'\r' && i + 1 < original.size() && original[i + 1] == u'\n';
    w.text.push_back(lineBreak ? u' ' : original[i]);
    w.begin.push_back(i);
    w.end.push_back(lineBreak ? i + 2 : i + 1);
    if (lineBreak) ++i;
  }
  return w;
}

struct Word {
  std::size_t begin;  // in the working text
  std::size_t end;
};

// Splits at every single space; consecutive spaces give empty words.
std::vector<Word> splitWords(TextView text) {
  std::vector<Word> words;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u' ') {
      words.push_back({begin, i});
      begin = i + 1;
    }
  }
  return words;
}

bool isKeyword(const KeyedList<Text>& keywords, TextView word) {
  return !word.empty() && keywords.contains(word);
}

bool standsFor(const KeyedList<Text>& keywords, TextView word, TextView wanted) {
  if (word.empty()) return false;
  const Text* entry = keywords.find(word);
  return entry != nullptr && equalsIgnoreCase(*entry, wanted);
}

Text underscoresToSpaces(TextView word) {
  Text out(word);
  for (auto& c : out) {
    if (c == u'_') c = u' ';
  }
  return out;
}

}  // namespace

const KeyedList<Text>& ClauseKeywords() {
  static const KeyedList<Text> table = makeKeywordTable({{u"select", u"select"},
                                                         {u"from", u"from"},
                                                         {u"where", u"where"},
                                                         {u"group_by", u"group_by"},
                                                         {u"having", u"having"},
                                                         {u"order_by", u"order_by"}});
  return table;
}

const KeyedList<Text>& JoinKeywords() {
  static const KeyedList<Text> table = makeKeywordTable({{u"inner_join", u"join"},
                                                         {u"right_join", u"join"},
                                                         {u"left_join", u"join"},
                                                         {u"join", u"join"},
                                                         {u"on", u"on"}});
  return table;
}

Text GetSqlClause(Text& keyword, TextView statement, bool withKeyword) {
  Text sql = ReplaceText(statement, u"order by", u"Order_By");
  sql = ReplaceText(sql, u"group by", u"Group_By");
  sql = ReplaceText(sql, u";", u"");
  std::int16_t position = 1;
  return ExtractClause(keyword, sql, ClauseKeywords(), withKeyword, position);
}

Text GetJoinPart(Text& keyword, TextView fromClause, bool withKeyword, std::int16_t& position) {
  Text from = ReplaceText(fromClause, u"inner join", u"Inner_Join");
  from = ReplaceText(from, u"right join", u"Right_Join");
  from = ReplaceText(from, u"left join", u"Left_Join");
  from = ReplaceText(from, u"outer join", u"Join");
  return ExtractClause(keyword, from, JoinKeywords(), withKeyword, position);
}

Text ExtractClause(Text& keyword, TextView text, const KeyedList<Text>& keywords, bool withKeyword,
                   std::int16_t& position) {
  if (text.size() > kMaxClauseTextLength) {
    throwOverflow(u"text longer than " + fromUtf8(std::to_string(kMaxClauseTextLength)) +
                  u" characters for the clause cutter");
  }
  if (position < 1) position = 1;
  if (static_cast<std::size_t>(position) > text.size()) return Text();

  const WorkingText work = makeWorkingText(text, static_cast<std::size_t>(position) - 1);
  const TextView w = work.text;
  const std::vector<Word> words = splitWords(w);
  auto wordText = [&](const Word& word) { return w.substr(word.begin, word.end - word.begin); };

  std::size_t match = 0;
  while (match < words.size() && !standsFor(keywords, wordText(words[match]), keyword)) ++match;
  if (match == words.size()) {
    keyword.clear();
    position = 0;
    return Text();
  }
  keyword = underscoresToSpaces(wordText(words[match]));

  // The word behind the keyword always starts the clause; it ends before the
  // next keyword of the table or at the end of the words.
  const std::size_t first = match + 1;
  if (first == words.size()) {
    position = 0;
    return Text();
  }
  std::size_t last = first;
  while (last + 1 < words.size() && !isKeyword(keywords, wordText(words[last + 1]))) ++last;

  const std::size_t clauseBegin = words[first].begin;
  const std::size_t clauseEnd = words[last].end;
  if (clauseEnd == clauseBegin) {
    position = 0;
    return Text();
  }
  const Text assembled(w.substr(clauseBegin, clauseEnd - clauseBegin));

  // Take the clause from the text itself so that line breaks inside it stay.
  // A clause that spans a line break starts at its first token.
  const std::size_t originalBegin = work.begin[clauseBegin];
  const std::size_t originalEnd = work.end[clauseEnd - 1];
  Text clause(text.substr(originalBegin, originalEnd - originalBegin));
  if (clause.size() != assembled.size()) {
    std::size_t lead = 0;
    while (lead < clause.size() && clause[lead] < 256 && IsBlankCode(clause[lead])) ++lead;
    clause = lead < clause.size() ? clause.substr(lead) : assembled;
  }

  // Next cut starts behind the separator that follows the clause (a space or
  // a line break), or two characters behind the end of the text.
  // Both are at most kMaxClauseTextLength + 2, so they fit 16 bits.
  const std::size_t next = clauseEnd < w.size() ? work.end[clauseEnd] + 1 : originalEnd + 2;
  position = static_cast<std::int16_t>(next);

  if (withKeyword) return keyword + u" " + clause;
  return clause;
}

}  // namespace velmora
