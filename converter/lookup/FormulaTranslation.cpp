// Access expressions to designer formulas, and the per-report formula fields
// made from control sources.
#include "converter/lookup/FormulaTranslation.h"

#include <limits>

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
  try {
    ResolveBracketedNames(ctx, result);
  } catch (const std::exception& failure) {
    LogStoppedStage(ctx, failure, u"Translating [names]");
  }
  return result;
}

}  // namespace velmora
