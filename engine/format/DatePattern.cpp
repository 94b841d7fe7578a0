/*
 * Compiles one date or time section into a list of items, then writes date serials through that
 * list. The constructor reads the pieces left to right, and a second pass settles which m items
 * are minutes, as that depends on the fields on both sides. It also notes whether a
 * morning/afternoon marker occurs anywhere, so that Show can write an hour standing before the
 * marker in twelve-hour form. Show changes nothing in the pattern, so one pattern serves many
 * values.
 */
#include "engine/format/DatePattern.h"

#include <string>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"

namespace velmora::engine::format {

namespace {

Text number(int n, bool twoDigits) {
  std::string s = std::to_string(n);
  if (twoDigits && s.size() < 2) s.insert(0, 1, '0');
  return Text(s.begin(), s.end());
}

char16_t lower(char16_t c) { return c < 0x80 ? static_cast<char16_t>(c | 0x20) : c; }

bool isDateLetter(char16_t c) {
  switch (lower(c)) {
    case u'c': case u'd': case u'w': case u'm': case u'q': case u'y': case u'h': case u'n': case u's': case u't':
      return true;
    default:
      return false;
  }
}

// The signs of a section written one after another, as one text (literals
// and fills cut it), starting at piece i.
std::size_t runLength(const std::vector<Piece>& pieces, std::size_t i, char16_t letter) {
  // letter must come in lower case, as only the piece is folded. The run is not capped here; the
  // callers cut it.
  std::size_t n = 0;
  while (i + n < pieces.size() && pieces[i + n].kind == Piece::Kind::Sign && lower(pieces[i + n].text[0]) == letter) ++n;
  return n;
}

// Whether pieces from i spell word (ignoring case when caseless).
bool spells(const std::vector<Piece>& pieces, std::size_t i, TextView word, bool caseless) {
  if (i + word.size() > pieces.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    const Piece& p = pieces[i + k];
    if (p.kind != Piece::Kind::Sign) return false;
    const char16_t c = p.text[0];
    if (caseless ? lower(c) != lower(word[k]) : c != word[k]) return false;
  }
  return true;
}

}  // namespace

bool DatePattern::IsDateSection(const Section& section) {
  bool letter = false;
  for (const Piece& p : section.pieces) {
    if (p.kind != Piece::Kind::Sign) continue;
    const char16_t c = p.text[0];
    // One placeholder rules out a date wherever it stands, even after date letters, so "d0" is no
    // date section. Letters inside literal pieces are skipped above and do not count.
    if (c == u'0' || c == u'#' || c == u'@' || c == u'&') return false;
    if (isDateLetter(c)) letter = true;
  }
  return letter;
}

DatePattern::DatePattern(const Section& section) {
  const std::vector<Piece>& p = section.pieces;
  auto literal = [this](TextView text) {
    if (!items_.empty() && items_.back().kind == Kind::Literal) items_.back().text += text;
    else items_.push_back({Kind::Literal, Text(text)});
  };
  std::vector<std::size_t> monthItems;  // m and mm, decided once the neighbours are known
  for (std::size_t i = 0; i < p.size();) {
    if (p[i].kind == Piece::Kind::Literal) {
      literal(p[i].text);
      ++i;
      continue;
    }
    if (p[i].kind == Piece::Kind::Fill) {
      ++i;
      continue;
    }
    const char16_t c = p[i].text[0];
    // The markers are tried before single letters, or the m of "AM/PM" would be read as a month
    // and its slash as a date separator. The slashed forms match case exactly because their case
    // picks the output; AMPM takes any case, its text being the locale's.
    if (spells(p, i, u"AM/PM", false)) { items_.push_back({Kind::AmPm}); twelveHour_ = true; i += 5; continue; }
    if (spells(p, i, u"am/pm", false)) { items_.push_back({Kind::AmPmLower}); twelveHour_ = true; i += 5; continue; }
    if (spells(p, i, u"A/P", false)) { items_.push_back({Kind::AP}); twelveHour_ = true; i += 3; continue; }
    if (spells(p, i, u"a/p", false)) { items_.push_back({Kind::APLower}); twelveHour_ = true; i += 3; continue; }
    if (spells(p, i, u"AMPM", true)) { items_.push_back({Kind::LocaleAmPm}); twelveHour_ = true; i += 4; continue; }
    const char16_t l = lower(c);
    const std::size_t n = runLength(p, i, l);
    switch (l) {
      case u'c': items_.push_back({Kind::GeneralDate}); i += 1; continue;
      case u'd': {
        static constexpr Kind kDays[] = {Kind::Day, Kind::Day2, Kind::WeekdayShort, Kind::WeekdayLong, Kind::ShortDate, Kind::LongDate};
        // A run longer than the longest sign is split: seven d give LongDate, and the next turn
        // reads a Day. n is at least 1, so take - 1 stays inside the table.
        const std::size_t take = n > 6 ? 6 : n;
        items_.push_back({kDays[take - 1]});
        i += take;
        continue;
      }
      case u'w': {
        const std::size_t take = n > 2 ? 2 : n;
        items_.push_back({take == 2 ? Kind::Week : Kind::Weekday});
        i += take;
        continue;
      }
      case u'm': {
        const std::size_t take = n > 4 ? 4 : n;
        static constexpr Kind kMonths[] = {Kind::Month, Kind::Month2, Kind::MonthShort, Kind::MonthLong};
        // items_.size() is the index the next push will fill. An index stays good while items_
        // grows. Only m and mm can turn into minutes; the longer runs are month names.
        if (take <= 2) monthItems.push_back(items_.size());
        items_.push_back({kMonths[take - 1]});
        i += take;
        continue;
      }
      case u'q': items_.push_back({Kind::Quarter}); i += 1; continue;
      case u'y': {
        // There is no three-letter year: yyy reads as Year2 and then DayOfYear.
        const std::size_t take = n >= 4 ? 4 : (n >= 2 ? 2 : 1);
        items_.push_back({take == 4 ? Kind::Year4 : (take == 2 ? Kind::Year2 : Kind::DayOfYear)});
        i += take;
        continue;
      }
      case u'h': { const std::size_t take = n > 2 ? 2 : n; items_.push_back({take == 2 ? Kind::Hour2 : Kind::Hour}); i += take; continue; }
      case u'n': { const std::size_t take = n > 2 ? 2 : n; items_.push_back({take == 2 ? Kind::Minute2 : Kind::Minute}); i += take; continue; }
      case u's': { const std::size_t take = n > 2 ? 2 : n; items_.push_back({take == 2 ? Kind::Second2 : Kind::Second}); i += take; continue; }
      case u't':
        if (n >= 5) {
          items_.push_back({Kind::LongTime});
          i += 5;
          continue;
        }
        break;
      default: break;
    }
    // Only signs the switch did not consume get here, among them runs of fewer than five t.
    // Literal text keeps its case, because the piece is added and not l.
    if (c == u'/') items_.push_back({Kind::DateSeparator});
    else if (c == u':') items_.push_back({Kind::TimeSeparator});
    else if (c != u'!') literal(p[i].text);
    ++i;
  }
  // m after an hour, or before a second, counts minutes.
  auto isField = [](Kind k) { return k != Kind::Literal && k != Kind::DateSeparator && k != Kind::TimeSeparator; };
  // Items are settled left to right, and each sees the earlier results. In "h:m:m" the first m
  // becomes Minute; the second finds Minute rather than an hour behind it and no second ahead, so
  // it stays Month.
  for (std::size_t at : monthItems) {
    bool minute = false;
    // Only the nearest field on each side counts, past literals and separators. In "d/m h:m" the
    // first m has Day behind it and Hour ahead, so it stays a month. A marker such as AM/PM is a
    // field too and hides an hour behind it.
    for (std::size_t k = at; k-- > 0;) {
      if (!isField(items_[k].kind)) continue;
      minute = items_[k].kind == Kind::Hour || items_[k].kind == Kind::Hour2;
      break;
    }
    for (std::size_t k = at + 1; !minute && k < items_.size(); ++k) {
      if (!isField(items_[k].kind)) continue;
      minute = items_[k].kind == Kind::Second || items_[k].kind == Kind::Second2;
      break;
    }
    if (minute) items_[at].kind = items_[at].kind == Kind::Month ? Kind::Minute : Kind::Minute2;
  }
}

Text DatePattern::Show(double serial, const LocaleInfo& locale) const {
  const CivilDateTime c = FromSerial(serial);
  const int weekday = WeekdayOf(serial);  // 1 Sunday .. 7 Saturday
  const double yearStart = ToSerial({c.year, 1, 1, 0, 0, 0});
  const int dayOfYear = static_cast<int>(SerialDay(serial) - SerialDay(yearStart)) + 1;
  // Hours 0 and 12 both show as 12, and 15 shows as 3.
  const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
  const int hour = twelveHour_ ? hour12 : c.hour;
  const bool morning = c.hour < 12;
  Text out;
  for (const Item& item : items_) {
    switch (item.kind) {
      case Kind::Literal: out += item.text; break;
      case Kind::DateSeparator: out += locale.dateSeparator; break;
      case Kind::TimeSeparator: out += locale.timeSeparator; break;
      case Kind::GeneralDate: out += DateText(serial, "General Date", locale); break;
      case Kind::Day: out += number(c.day, false); break;
      case Kind::Day2: out += number(c.day, true); break;
      case Kind::WeekdayShort: out += locale.daysShort[weekday - 1]; break;
      case Kind::WeekdayLong: out += locale.days[weekday - 1]; break;
      case Kind::ShortDate: out += DateText(serial, "Short Date", locale); break;
      case Kind::LongDate: out += DateText(serial, "Long Date", locale); break;
      case Kind::Weekday: out += number(weekday, false); break;
      case Kind::Week: {
        // Week 1 holds January 1; weeks start on Sunday.
        const int firstWeekday = WeekdayOf(yearStart);
        // firstWeekday - 1 days of week 1 fall before January 1 and are counted in. If the year
        // starts on a Saturday (7), January 1 gives 6 / 7 + 1 = 1 and January 2 gives 7 / 7 + 1 =
        // 2.
        out += number((dayOfYear + firstWeekday - 2) / 7 + 1, false);
        break;
      }
      case Kind::Month: out += number(c.month, false); break;
      case Kind::Month2: out += number(c.month, true); break;
      case Kind::MonthShort: out += locale.monthsShort[c.month - 1]; break;
      case Kind::MonthLong: out += locale.months[c.month - 1]; break;
      case Kind::Quarter: out += number((c.month - 1) / 3 + 1, false); break;
      case Kind::DayOfYear: out += number(dayOfYear, false); break;
      // The added 100 keeps the remainder from being negative; 2005 gives "05".
      case Kind::Year2: out += number(((c.year % 100) + 100) % 100, true); break;
      case Kind::Year4: out += number(c.year, false); break;
      case Kind::Hour: out += number(hour, false); break;
      case Kind::Hour2: out += number(hour, true); break;
      case Kind::Minute: out += number(c.minute, false); break;
      case Kind::Minute2: out += number(c.minute, true); break;
      case Kind::Second: out += number(c.second, false); break;
      case Kind::Second2: out += number(c.second, true); break;
      case Kind::LongTime: out += DateText(serial, "Long Time", locale); break;
      case Kind::AmPm: out += morning ? u"AM" : u"PM"; break;
      case Kind::AmPmLower: out += morning ? u"am" : u"pm"; break;
      case Kind::AP: out += morning ? u"A" : u"P"; break;
      case Kind::APLower: out += morning ? u"a" : u"p"; break;
      case Kind::LocaleAmPm: out += morning ? locale.am : locale.pm; break;
    }
  }
  return out;
}

}  // namespace velmora::engine::format
