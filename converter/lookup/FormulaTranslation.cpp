// Access expressions to designer formulas, and the per-report formula fields
// made from control sources.
#include "converter/lookup/FormulaTranslation.h"

#include <limits>
#include <optional>
#include <vector>

#include "converter/core/FailureSteps.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/PropertyAccess.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

// Upper bound on bracket replacements in one expression; every replacement
// removes a bracket pair, so a real expression never comes near it.
constexpr int kMaxNameReplacements = 4096;

Text NextFormulaName(ConversionContext& ctx) {
  Text name = u"Formula" + NumberText(ctx.Report().formulaCounter);
  if (ctx.Report().formulaCounter < std::numeric_limits<std::int16_t>::max()) ++ctx.Report().formulaCounter;
  return name;
}

designer::FormulaField* FindFormulaNamed(designer::DesignerReport& report, TextView name) {
  designer::FormulaList& formulas = report.Formulas();
  const std::size_t count = formulas.Count();
  for (std::size_t i = 0; i < count; ++i) {
    designer::FormulaField& formula = formulas.At(i);
    if (equalsIgnoreCase(formula.Name(), name)) return &formula;
  }
  return nullptr;
}

// Stage 1: page numbers and the current date and time. A rewrite that
// fails is passed over.
void RewriteFixedNames(Text& expression) {
  static constexpr TextView kRewrites[][2] = {
      {u"[Page]", u"ToText(PageNumber,0)"},
      {u"[Pages]", u"ToText(TotalPageCount,0)"},
      {u"Date()", u"CurrentDate"},
      {u"Time()", u"CurrentTime"},
  };
  for (const auto& rewrite : kRewrites) {
    RunSkippingFailure([&] { expression = ReplaceText(expression, rewrite[0], rewrite[1]); });
  }
}

// ------------------------------------------------------------ texts and names

bool IsNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c >= 0x80;
}

// The name at position i: [any name] or a bare word. Sets end past it;
// nullopt when none starts there.
std::optional<Text> NameAt(TextView text, std::size_t i, std::size_t& end) {
  if (i >= text.size()) return std::nullopt;
  if (text[i] == u'[') {
    const std::size_t close = text.find(u']', i + 1);
    if (close == TextView::npos || close == i + 1) return std::nullopt;
    end = close + 1;
    return Text(text.substr(i + 1, close - i - 1));
  }
  std::size_t j = i;
  while (j < text.size() && IsNameCharacter(text[j])) ++j;
  if (j == i || (text[i] >= u'0' && text[i] <= u'9')) return std::nullopt;
  end = j;
  return Text(text.substr(i, j - i));
}

// Quoted text holding brackets is set aside while names are resolved, so
// that the names inside it (DLookup's "[Price]", "[ID]=") stay as written.
struct SetAside {
  std::vector<Text> texts;
};

Text PutQuotedBracketsAside(TextView expression, SetAside& aside) {
  Text out;
  for (std::size_t i = 0; i < expression.size();) {
    const char16_t c = expression[i];
    if (c == u'"' || c == u'\'') {
      const std::size_t end = QuotedTextEnd(expression, i);
      const TextView quoted = expression.substr(i, end - i);
      if (quoted.find(u'[') != TextView::npos) {
        out += u'\x01' + NumberText(static_cast<std::int32_t>(aside.texts.size())) + u'\x01';
        aside.texts.emplace_back(quoted);
      } else {
        out += quoted;
      }
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

Text PutBack(const Text& expression, const SetAside& aside) {
  if (aside.texts.empty()) return expression;
  Text out;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] == u'\x01') {
      const std::size_t close = expression.find(u'\x01', i + 1);
      if (close != Text::npos) {
        std::size_t index = 0;
        for (std::size_t k = i + 1; k < close; ++k) index = index * 10 + static_cast<std::size_t>(expression[k] - u'0');
        if (index < aside.texts.size()) {
          out += aside.texts[index];
          i = close;
          continue;
        }
      }
    }
    out += expression[i];
  }
  return out;
}

// Stage 1b: a reference to a subreport's control, [Sub].[Report]![Ctl],
// [Sub].[Report].[Ctl] or [Sub]![Ctl] (brackets optional), becomes the call
// SubreportValue("Sub", "Ctl") that the engine answers with what the
// control shows at the end of the subreport for the current record. A
// longer chain (Forms!frm!ctl, Reports!rpt!ctl) and Me!ctl are left alone.
Text RewriteSubreportReferences(TextView expression) {
  auto quoted = [](const Text& name) {
    Text q = u"\"";
    for (char16_t c : name) {
      if (c == u'"') q += u'"';
      q += c;
    }
    return q + u"\"";
  };
  Text out;
  std::size_t i = 0;
  while (i < expression.size()) {
    const char16_t c = expression[i];
    if (c == u'"' || c == u'\'') {
      const std::size_t end = QuotedTextEnd(expression, i);
      out += expression.substr(i, end - i);
      i = end;
      continue;
    }
    const bool startsName = c == u'[' || (IsNameCharacter(c) && !(c >= u'0' && c <= u'9'));
    const bool afterName = i > 0 && (IsNameCharacter(expression[i - 1]) || expression[i - 1] == u'.' ||
                                     expression[i - 1] == u'!' || expression[i - 1] == u']');
    std::size_t end = 0;
    std::optional<Text> sub = startsName && !afterName ? NameAt(expression, i, end) : std::nullopt;
    if (!sub) {
      out += c;
      ++i;
      continue;
    }
    std::size_t at = end, controlEnd = 0;
    std::optional<Text> control;
    if (at < expression.size() && expression[at] == u'.') {
      std::size_t reportEnd = 0;
      const std::optional<Text> report = NameAt(expression, at + 1, reportEnd);
      if (report && equalsIgnoreCase(*report, u"Report") && reportEnd < expression.size() &&
          (expression[reportEnd] == u'!' || expression[reportEnd] == u'.'))
        control = NameAt(expression, reportEnd + 1, controlEnd);
    } else if (at < expression.size() && expression[at] == u'!' && !equalsIgnoreCase(*sub, u"Me")) {
      control = NameAt(expression, at + 1, controlEnd);
    }
    const bool chainGoesOn = control && controlEnd < expression.size() &&
                             (expression[controlEnd] == u'!' || expression[controlEnd] == u'.');
    if (!control || chainGoesOn || equalsIgnoreCase(*sub, u"Forms") || equalsIgnoreCase(*sub, u"Reports")) {
      out += expression.substr(i, end - i);
      i = end;
      continue;
    }
    out += u"SubreportValue(" + quoted(*sub) + u", " + quoted(*control) + u")";
    i = controlEnd;
  }
  return out;
}

// The replacement for a bracketed name: the formula of a control made
// earlier with that name, else the field's reference text.
Text ResolveBracketedName(ConversionContext& ctx, const Text& name, Text& table) {
  if (table.empty()) {
    if (const PropertySet* control = ctx.Report().controlQueue.find(name)) {
      const Text controlSource = GetProperty(ctx, *control, u"ControlSource");
      if (const Text* formulaName = ctx.Report().formulaMap.find(controlSource)) {
        return u"{@" + *formulaName + u"}";
      }
    }
  }
  return FieldReference(ctx, name, table);
}

bool IsAt(TextView text, std::int16_t position, char16_t c) {
  return position >= 1 && static_cast<std::size_t>(position) <= text.size() &&
         text[static_cast<std::size_t>(position) - 1] == c;
}

// Stage 2: every [name] becomes a formula or field reference. A name
// qualified by a bracketed table ([Orders].[Amount] or [Orders].Amount) is
// resolved in that table and replaced together with its qualifier.
// On a failure the names replaced so far stay replaced.
void ResolveBracketedNames(ConversionContext& ctx, Text& expression) {
  std::int16_t p = 1;
  int replacements = 0;
  while (p > 0) {
    Text name = NextEnclosed(expression, p, u"[", u"]");
    if (p < 0) break;
    if (name.empty()) continue;

    Text qualifier;
    Text written = u"[" + name + u"]";
    if (IsAt(expression, p, u'.')) {
      ++p;
      Text qualified;
      if (IsAt(expression, p, u'[')) {
        qualified = NextEnclosed(expression, p, u"[", u"]");
        if (qualified.empty()) continue;
        written += u".[" + qualified + u"]";
      } else {
        const std::size_t from = static_cast<std::size_t>(p) - 1;
        std::size_t end = expression.find(u' ', from);
        if (end == Text::npos) end = expression.size();
        qualified = expression.substr(from, end - from);
        p = end < expression.size() ? static_cast<std::int16_t>(end + 1) : -1;
        if (qualified.empty()) continue;
        written += u"." + qualified;
      }
      qualifier = name;
      name = qualified;
    }

    Text table = qualifier;
    const Text replacement = ResolveBracketedName(ctx, name, table);
    if (findIgnoreCase(expression, written) == Text::npos) continue;
    if (replacements == kMaxNameReplacements) {
      throw BuilderError(builder_errnum::kOverflow,
                         u"more than " + NumberText(kMaxNameReplacements) + u" bracketed names to replace");
    }
    expression = ReplaceText(expression, written, replacement);
    ++replacements;
    p = 1;
  }
}

// A stage that stopped part-way leaves the rest of the expression as
// written; the log says which control and why, as for any other object
// that is not made as asked.
void LogStoppedStage(ConversionContext& ctx, const std::exception& failure, TextView stage) {
  const Text object = ctx.Report().currentControl != nullptr ? RawObjectName(*ctx.Report().currentControl) : Text();
  LogReportObjectError(ctx, Text(stage) + u" stopped, the rest of the expression is left as written: " +
                                FailureDescription(failure),
                       u"TranslateExpression", object);
}

}  // namespace

designer::FormulaField* ProcessCrFormula(ConversionContext& ctx, Text& text,
                                         designer::DesignerReport& report) {
  text = trimSpaces(text);
  const Text key = text;

  if (const Text* existing = ctx.Report().formulaMap.find(key)) {
    // When the list cannot be read, the formula is made afresh.
    designer::FormulaField* formula = nullptr;
    RunSkippingFailure([&] { formula = FindFormulaNamed(report, *existing); });
    if (formula != nullptr) return formula;
  }

  Text translated = text;
  if (text.starts_with(u'=')) {
    if (!RunSkippingFailure([&] { translated = TranslateExpression(ctx, TextView(text).substr(1)); }))
      translated = text.substr(1);
  }
  text = u"formula=" + translated;

  const Text name = NextFormulaName(ctx);
  if (!ctx.Report().formulaMap.contains(key)) ctx.Report().formulaMap.add(key, name);

  designer::FormulaField* added = nullptr;
  RunSkippingFailure([&] { added = &report.Formulas().Add(name, text); });
  return added;
}

Text TranslateExpression(ConversionContext& ctx, TextView expression) {
  Text result(expression);
  RewriteFixedNames(result);
  if (result.find(u'!') != Text::npos || findIgnoreCase(result, u"Report") != Text::npos)
    result = RewriteSubreportReferences(result);
  SetAside aside;
  result = PutQuotedBracketsAside(result, aside);
  try {
    ResolveBracketedNames(ctx, result);
  } catch (const std::exception& failure) {
    LogStoppedStage(ctx, failure, u"Translating [names]");
  }
  result = PutBack(result, aside);
  return result;
}

std::size_t QuotedTextEnd(TextView text, std::size_t start) {
  const char16_t quote = text[start];
  std::size_t i = start + 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return text.size();
}

}  // namespace velmora
