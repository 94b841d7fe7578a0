/*
 * Scans text from a position the caller holds, and rewrites text by replacement. The two scanners
 * turn the 1-based position into an index, walk the code units and store where the next call goes
 * on, so a caller can loop until the position is -1. ConvertBracketedNames calls ReplaceText for
 * each bracketed name it rewrites, with the new text from MakeSafeName or the name in quotes.
 * Length checks keep the scanner positions and the occurrence count within 16 bits.
 */
#include "TextScan.h"

#include "OperationError.h"

namespace velmora {

namespace {

// Code units of 256 and above are "wide": never a delimiter, quote or bracket.
bool isWide(char16_t c) { return c >= 256; }

void checkScanLength(TextView text) {
  if (text.size() > kMaxScanLength) {
    throwOverflow(u"text longer than " + fromUtf8(std::to_string(kMaxScanLength)) +
                  u" characters for a scanner");
  }
}

void checkReplaceLength(TextView text) {
  if (text.size() > kMaxReplaceLength) {
    throwOverflow(u"text longer than " + fromUtf8(std::to_string(kMaxReplaceLength)) +
                  u" characters");
  }
}

std::size_t find(TextView text, TextView search, std::size_t from, CompareMode mode) {
  return mode == CompareMode::Exact ? findExact(text, search, from)
                                    : findIgnoreCase(text, search, from);
}

// Halves every run of underscores (rounding up): "__" -> "_" without
// rescanning what was produced, the same as replacing "__" by "_" once.
Text halveUnderscoreRuns(TextView text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == u'_' && i + 1 < text.size() && text[i + 1] == u'_') ++i;
  }
  return out;
}

}  // namespace

bool IsDigitCode(int code) { return code >= 48 && code <= 57; }

bool IsBlankCode(int code) { return code >= 0 && code <= 32; }

bool IsNameCode(int code) {
  return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) ||
         (code >= 128 && code <= 255);
}

bool StartsAlphanumeric(TextView text) {
  if (text.empty()) return false;
  const int code = text.front();
  return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || code > 96;
}

bool IsCodeInSet(int code, TextView set) {
  if (set.empty()) return IsBlankCode(code);
  for (char16_t c : set) {
    if (static_cast<int>(c) == code) return true;
  }
  return false;
}

bool IsCharInSet(TextView ch, TextView set) {
  if (ch.size() != 1) return false;
  for (char16_t c : set) {
    if (foldCase(c) == foldCase(ch.front())) return true;
  }
  return false;
}

TextView NextTokenView(TextView text, std::int16_t& position, TextView delimiters) {
  if (position <= 0) return TextView();
  checkScanLength(text);

  std::size_t start = static_cast<std::size_t>(position) - 1;
  bool inQuotes = false;
  const bool blanks = delimiters.empty();  // IsCodeInSet's empty set
  for (std::size_t i = start; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isWide(c)) continue;
    // Toggled before the delimiter test, so a closing quote no longer shields a delimiter behind
    // it. The state starts afresh in each call: from a position inside a quoted part, the next
    // quote counts as an opening one.
    if (c == u'"') inQuotes = !inQuotes;
    if (!inQuotes && (blanks ? c <= 32 : delimiters.find(c) != TextView::npos)) {
      // i + 2 is at most kMaxScanLength + 1, so it fits the 16-bit position.
      position = static_cast<std::int16_t>(i + 2);
      // For ",,a,,,b," split at commas, the first two commas only move start to 2; the comma at
      // index 3 then ends "a" and leaves position 5.
      if (i > start) return text.substr(start, i - start);
      start = i + 1;  // empty token: skip the delimiter and go on
    }
  }
  position = -1;
  if (start >= text.size()) return TextView();
  return text.substr(start);
}

Text NextToken(TextView text, std::int16_t& position, TextView delimiters) {
  return Text(NextTokenView(text, position, delimiters));
}

Text NextEnclosed(TextView text, std::int16_t& position, TextView openers, TextView closers) {
  if (position <= 0) return Text();
  checkScanLength(text);

  std::size_t start = static_cast<std::size_t>(position) - 1;
  bool opened = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isWide(c)) continue;
    // Closers are tested before openers, so a character in both sets ends an open group instead of
    // starting a new one: with both sets empty, "a b c" gives "b".
    if (opened && IsCodeInSet(c, closers)) {
      position = static_cast<std::int16_t>(i + 2);
      return Text(text.substr(start, i - start));
    }
    if (IsCodeInSet(c, openers)) {
      opened = true;
      start = i + 1;
      position = static_cast<std::int16_t>(i + 2);
    }
  }
  position = -1;
  return Text();
}

Text ReplaceText(TextView text, TextView search, TextView replacement, bool replaceAll,
                 CompareMode mode, std::int32_t start) {
  if (search.empty()) throwInvalidArgument(u"empty search text");
  // This holds in Exact mode too, and comes before the length and start checks, which such a call
  // therefore skips.
  if (equalsIgnoreCase(search, replacement)) return Text(text);
  checkReplaceLength(text);
  if (start < 1) throwInvalidArgument(u"start position below 1");

  const std::size_t from = static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return Text(text);

  Text out(text.substr(0, from));
  std::size_t stop = from;
  for (;;) {
    const std::size_t at = find(text, search, stop, mode);
    if (at == TextView::npos) break;
    out.append(text.substr(stop, at - stop));
    out.append(replacement);
    // stop walks the source text and not out, so inserted text is not searched: replacing "aa" by
    // "a" in "aaaa" gives "aa".
    stop = at + search.size();
    if (!replaceAll) break;
  }
  out.append(text.substr(stop));
  return out;
}

Text StripBrackets(TextView text, bool* removed) {
  const bool strip = text.size() >= 2 && text.front() == u'[' && text.back() == u']';
  if (removed != nullptr) *removed = strip;
  if (!strip) return Text(text);
  return Text(text.substr(1, text.size() - 2));
}

TextView UnquotedView(TextView text, bool* removed) {
  if (text.empty() || text.front() != u'"') {
    if (removed != nullptr) *removed = false;
    return text;
  }
  if (text.size() < 2) throwInvalidArgument(u"a lone double quote cannot be unquoted");
  if (removed != nullptr) *removed = true;
  return text.substr(1, text.size() - 2);
}

Text Unquote(TextView text, bool* removed) { return Text(UnquotedView(text, removed)); }

Text MakeSafeName(TextView name) {
  Text safe(name);
  for (auto& c : safe) {
    if (!isWide(c) && !IsNameCode(c)) c = u'_';
  }
  if (!safe.empty() && IsDigitCode(safe.front())) safe.insert(safe.begin(), u'a');
  // Two passes of "__" -> "_". Done without the 16-bit length limit of
  // ReplaceText so that every name, however long, comes out safe.
  return halveUnderscoreRuns(halveUnderscoreRuns(safe));
}

Text ConvertBracketedNames(TextView statement) {
  Text sql(statement);

  // Only the first double-quoted literal is protected; q1 and q2 are 1-based
  // and keep their values while the statement is rewritten.
  std::size_t q1 = 1;
  // Zero stands for no closing quote; both tests against q2 below then fail and nothing is
  // protected.
  std::size_t q2 = 0;
  const std::size_t firstQuote = sql.find(u'"');
  if (firstQuote != Text::npos) {
    q1 = firstQuote + 2;
    const std::size_t nextQuote = sql.find(u'"', q1 - 1);
    if (nextQuote != Text::npos) q2 = nextQuote + 1;
  }

  // A long statement without a bracket needs no ReplaceText call and passes. One check is enough,
  // since a name of n characters becomes at most n + 2, the length of its bracketed form.
  if (sql.size() > kMaxReplaceLength && sql.find(u'[') != Text::npos) {
    throwOverflow(u"statement longer than " + fromUtf8(std::to_string(kMaxReplaceLength)) +
                  u" characters");
  }

  std::size_t i = 1;  // 1-based position where the search for "[" goes on
  for (;;) {
    const std::size_t open = sql.find(u'[', i - 1);
    if (open == Text::npos) break;
    i = open + 2;  // position behind the "["
    const std::size_t closeIndex = sql.find(u']', i - 1);
    if (closeIndex == Text::npos) {
      // A "[" inside the protected literal needs no "]"; anywhere else it does.
      if (i > q1 && i <= q2) {
        ++i;
        continue;
      }
      throwInvalidArgument(u"\"[\" without \"]\" at position " + fromUtf8(std::to_string(open + 1)));
    }
    const std::size_t c = closeIndex + 1;
    // c is the 1-based position of the "]". In SELECT "[x y]" FROM [T 1] the literal gives q1 = 9
    // and q2 = 14, the first pair i = 10 and c = 13, so that pair is skipped.
    if (i > q1 && c < q2) {
      ++i;
      continue;
    }
    // A view into sql that holds only until sql is assigned below, so the replacement has to be
    // built first.
    const TextView name = TextView(sql).substr(i - 1, c - i);
    const Text bracketed = sql.substr(i - 2, c - i + 2);
    // Reads the two characters before the one in front of the "[", with no test for a word
    // boundary, so "bas [a b]" counts as an alias. i > 4 keeps i - 5 from going below zero.
    const bool isAlias = i > 4 && equalsIgnoreCase(TextView(sql).substr(i - 5, 2), u"as");
    const Text replacement = isAlias ? u"\"" + Text(name) + u"\"" : MakeSafeName(name);
    // Equal names are rewritten throughout the statement, ignoring case. The first one handled
    // decides between alias and safe name for all of them, and a copy inside the protected literal
    // changes as well.
    sql = ReplaceText(sql, bracketed, replacement, true, CompareMode::IgnoreCase, 1);
  }
  return sql;
}

std::int16_t CountOccurrences(TextView text, TextView search) {
  checkReplaceLength(text);
  if (search.empty()) return 0;
  // Each start index gives at most one match, so the 32767 characters allowed above cannot
  // overflow the count.
  std::int16_t count = 0;
  std::size_t at = findIgnoreCase(text, search, 0);
  while (at != TextView::npos) {
    ++count;
    at = findIgnoreCase(text, search, at + 1);
  }
  return count;
}

}  // namespace velmora
