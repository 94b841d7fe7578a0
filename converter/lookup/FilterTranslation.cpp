// Access filters to record selection formulas: bare field names bracketed,
// string literals kept whole, dates checked, then the usual translation.
#include "converter/lookup/FilterTranslation.h"

#include <optional>
#include <vector>

#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/FormulaTranslation.h"
#include "sqlgate/AccessDate.h"

namespace velmora {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The letters a name written without brackets may start with: ASCII
// letters, "_" and the letters from U+00C0 on (not the signs x and ÷).
bool IsNameStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(char16_t c) { return IsNameStart(c) || IsDigit(c); }

// Words Access reads as operators or constants, never as fields.
bool IsOperatorWord(TextView word) {
  static constexpr TextView kWords[] = {u"And",  u"Or",   u"Not",     u"Xor", u"Eqv",  u"Imp",  u"Mod",
                                        u"Like", u"Is",   u"Null",    u"In",  u"True", u"False", u"Between"};
  for (TextView w : kWords)
    if (equalsIgnoreCase(word, w)) return true;
  return false;
}

// Whether name is a field of the report: a column of its select list or a
// field of its tables (of the table named table, when not empty).
bool IsFieldName(ConversionContext& ctx, const Text& name, Text table) {
  if (table.empty() && ctx.Report().columnMap.find(name) != nullptr) return true;
  if (!ctx.Report().currentReport) return false;
  return FindDatabaseField(name, table, *ctx.Report().currentReport) != nullptr;
}

// The end (exclusive) of the name starting at from.
std::size_t NameEnd(TextView text, std::size_t from) {
  while (from < text.size() && IsNameChar(text[from])) ++from;
  return from;
}

// What stands for the index-th string literal (or parameter, with a mark of
// its own) while the expression is translated: a literal with no bracket,
// name or call in it.
Text Placeholder(std::size_t index, char16_t mark = u'\uE000') {
  return u"\"" + Text(1, mark) + NumberText(static_cast<std::int64_t>(index)) + Text(1, mark) + u"\"";
}
constexpr char16_t kParameterMark = u'\uE001';

bool IsFormsOrReports(TextView word) {
  return equalsIgnoreCase(word, u"Forms") || equalsIgnoreCase(word, u"Reports");
}

struct ScannedFilter {
  Text text;                    // the filter, bare fields bracketed, literals as placeholders
  std::vector<Text> literals;    // the string literals, in order
  std::vector<Text> badDates;    // the texts of #dates# that are no date
  std::vector<Text> parameters;  // the names of the values asked for, in order
};

class FilterScanner {
 public:
  FilterScanner(ConversionContext& ctx, TextView filter) : ctx_(ctx), s_(filter) {}

  ScannedFilter Scan() {
    while (i_ < s_.size()) {
      const char16_t c = s_[i_];
      if (c == u'"' || c == u'\'') {
        const std::size_t end = QuotedTextEnd(s_, i_);
        out_.text += Placeholder(out_.literals.size());
        out_.literals.emplace_back(s_.substr(i_, end - i_));
        i_ = end;
      } else if (c == u'#') {
        Date();
      } else if (c == u'[') {
        Bracketed();
      } else if (IsDigit(c)) {
        // A number, with whatever letters follow it (1E3): never a name.
        std::size_t end = i_;
        while (end < s_.size() && (IsNameChar(s_[end]) || s_[end] == u'.')) ++end;
        Copy(end);
      } else if (IsNameStart(c)) {
        Name();
      } else {
        Copy(i_ + 1);
      }
    }
    return std::move(out_);
  }

 private:
  void Copy(std::size_t end) {
    out_.text.append(s_.substr(i_, end - i_));
    i_ = end;
  }
  // Copies up to and with the character at close, or the rest when npos.
  void CopyThrough(std::size_t close) { Copy(close == TextView::npos ? s_.size() : close + 1); }

  void Date() {
    const std::size_t close = s_.find(u'#', i_ + 1);
    if (close != TextView::npos) {
      const TextView inner = s_.substr(i_ + 1, close - i_ - 1);
      if (!sqlgate::ReadAccessDate(inner)) out_.badDates.emplace_back(inner);
    }
    CopyThrough(close);
  }

  // A part of a reference chain at from: a bracketed name or a bare one.
  // Sets end past it; returns nullopt when there is none.
  std::optional<Text> ChainPart(std::size_t from, std::size_t& end) const {
    if (from >= s_.size()) return std::nullopt;
    if (s_[from] == u'[') {
      const std::size_t close = s_.find(u']', from + 1);
      if (close == TextView::npos || close == from + 1) return std::nullopt;
      end = close + 1;
      return Text(s_.substr(from + 1, close - from - 1));
    }
    if (!IsNameStart(s_[from])) return std::nullopt;
    end = NameEnd(s_, from);
    return Text(s_.substr(from, end - from));
  }

  // A reference to a form's or report's control, Forms!frmX!txtDate (parts
  // bracketed or not): Access asks the user for it when no form is open, by
  // its parts joined as written. Returns false, consuming nothing, when the
  // text at i_ is none.
  bool FormReference() {
    std::size_t end = i_;
    const std::optional<Text> first = ChainPart(i_, end);
    if (!first || !IsFormsOrReports(*first) || end >= s_.size() || s_[end] != u'!') return false;
    Text name = *first;
    std::size_t at = end;
    int parts = 1;
    while (at < s_.size() && (s_[at] == u'!' || s_[at] == u'.')) {
      std::size_t partEnd = at + 1;
      const std::optional<Text> part = ChainPart(at + 1, partEnd);
      if (!part) break;
      name += Text(1, s_[at]) + *part;
      at = partEnd;
      ++parts;
    }
    if (parts < 3) return false;
    Parameter(name, at);
    return true;
  }

  // Writes the placeholder of the parameter name and moves past end. A name
  // the formula language cannot hold in {?...} stays as written.
  void Parameter(const Text& name, std::size_t end) {
    if (name.find(u'}') != Text::npos) return Copy(end);
    out_.text += Placeholder(out_.parameters.size(), kParameterMark);
    out_.parameters.push_back(name);
    i_ = end;
  }

  // Whether a bracketed name that is no field is a value Access asks for:
  // only where the report has tables to tell its fields by, standing alone
  // (not a part of table.field or of a chain).
  bool IsAskedFor(const Text& name, std::size_t end) const {
    if (!ctx_.Report().currentReport || ctx_.Report().currentReport->Database().Tables().Count() == 0) return false;
    if (i_ > 0 && (s_[i_ - 1] == u'.' || s_[i_ - 1] == u'!')) return false;
    if (end < s_.size() && (s_[end] == u'.' || s_[end] == u'!')) return false;
    return !IsFieldName(ctx_, name, Text());
  }

  void Bracketed() {
    if (FormReference()) return;
    const std::size_t close = s_.find(u']', i_ + 1);
    if (close == TextView::npos) return CopyThrough(close);
    const Text name(s_.substr(i_ + 1, close - i_ - 1));
    if (!name.empty() && IsAskedFor(name, close + 1)) return Parameter(name, close + 1);
    CopyThrough(close);
  }

  void Name() {
    if ((i_ == 0 || (s_[i_ - 1] != u'.' && s_[i_ - 1] != u'!')) && FormReference()) return;
    const std::size_t end = NameEnd(s_, i_);
    const Text name(s_.substr(i_, end - i_));
    if (i_ > 0 && s_[i_ - 1] == u'.') return Member(name, end);
    if (end + 1 < s_.size() && s_[end] == u'.' && (IsNameStart(s_[end + 1]) || s_[end + 1] == u'['))
      return Qualified(name, end + 1);
    std::size_t next = end;
    while (next < s_.size() && s_[next] == u' ') ++next;
    const bool call = next < s_.size() && s_[next] == u'(';
    if (!call && !IsOperatorWord(name) && IsFieldName(ctx_, name, Text())) {
      out_.text += u"[" + name + u"]";
      i_ = end;
      return;
    }
    // Access reads the bare words Yes and No, when no field has the name,
    // as True and False, which the formula language knows.
    if (!call && (equalsIgnoreCase(name, u"Yes") || equalsIgnoreCase(name, u"No"))) {
      out_.text += equalsIgnoreCase(name, u"Yes") ? u"True" : u"False";
      i_ = end;
      return;
    }
    Copy(end);
  }

  // The name after a dot: the field of [Table].Field is bracketed when the
  // table has it, so that a formula's next character cannot be read as part
  // of its name; any other stays as written.
  void Member(const Text& name, std::size_t end) {
    const std::size_t dot = i_ - 1;
    if (dot > 0 && s_[dot - 1] == u']') {
      const std::size_t open = s_.rfind(u'[', dot - 1);
      if (open != TextView::npos && IsFieldName(ctx_, name, Text(s_.substr(open + 1, dot - 2 - open)))) {
        out_.text += u"[" + name + u"]";
        i_ = end;
        return;
      }
    }
    Copy(end);
  }

  // table.field or table.[field], the field starting at from.
  void Qualified(const Text& table, std::size_t from) {
    std::size_t end;
    Text field;
    if (s_[from] == u'[') {
      const std::size_t close = s_.find(u']', from + 1);
      if (close == TextView::npos) return Copy(from - 1);
      field = Text(s_.substr(from + 1, close - from - 1));
      end = close + 1;
    } else {
      end = NameEnd(s_, from);
      field = Text(s_.substr(from, end - from));
    }
    if (!field.empty() && IsFieldName(ctx_, field, table)) {
      out_.text += u"[" + table + u"].[" + field + u"]";
      i_ = end;
      return;
    }
    Copy(from - 1);  // the table's name as written; its field follows as written
  }

  ConversionContext& ctx_;
  TextView s_;
  std::size_t i_ = 0;
  ScannedFilter out_;
};

}  // namespace

Text TranslateFilter(ConversionContext& ctx, TextView filter) {
  ScannedFilter scanned = FilterScanner(ctx, filter).Scan();
  for (const Text& date : scanned.badDates) {
    LogReportObjectError(ctx,
                         u"#" + date +
                             u"# in the record filter is no date (Access reads dates as m/d/yyyy, "
                             u"yyyy-mm-dd, dd-mmm-yy or d mmmm yyyy, with an optional time); no record is selected",
                         u"RecordFilter", Text());
  }
  Text translated = TranslateExpression(ctx, scanned.text);
  // A literal that a removed Format call took with it has no placeholder left.
  for (std::size_t i = 0; i < scanned.literals.size(); ++i) {
    const Text placeholder = Placeholder(i);
    const std::size_t at = translated.find(placeholder);
    if (at != Text::npos) translated.replace(at, placeholder.size(), scanned.literals[i]);
  }
  for (std::size_t i = 0; i < scanned.parameters.size(); ++i) {
    const Text placeholder = Placeholder(i, kParameterMark);
    const std::size_t at = translated.find(placeholder);
    if (at == Text::npos) continue;
    const Text& name = scanned.parameters[i];
    translated.replace(at, placeholder.size(), u"{?" + name + u"}");
    bool named = false;
    for (std::size_t j = 0; j < i; ++j) named = named || equalsIgnoreCase(scanned.parameters[j], name);
    if (named) continue;
    ctx.Report().currentReport->AddParameter(name, Text());
    LogStatus(ctx, u"  record filter asks for the parameter: " + name);
  }
  return translated;
}

}  // namespace velmora
