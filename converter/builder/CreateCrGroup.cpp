#include <optional>

#include "converter/builder/CreatorFrame.h"
#include "converter/builder/SectionsAndGroups.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

namespace {

// Position of the suppressed report-header field that carries a grouping
// formula.
constexpr std::int32_t kFormulaFieldLeft = 9000;
constexpr std::int32_t kFormulaFieldTop = 0;
// Group conditions in the designer's numbering.
constexpr int kConditionAnyChange = 0;
constexpr int kConditionDateDefault = 14;

int levelOf(const Text& blockName) {
  if (blockName.empty()) return 0;
  const char16_t last = blockName.back();
  return last >= u'0' && last <= u'9' ? last - u'0' : 0;
}

// Date and date-time fields group on condition 0, every other field on 14.
int conditionFor(const designer::Field& field) {
  const std::int32_t valueType = field.PropertyByName(u"ValueType");
  return valueType == designer::value_type::kDate || valueType == designer::value_type::kDateTime
             ? kConditionAnyChange
             : kConditionDateDefault;
}

// The text between the first "{" and the next "}" after it, or nothing.
std::optional<Text> firstBracedName(const Text& text) {
  const std::size_t open = text.find(u'{');
  if (open == Text::npos) return std::nullopt;
  const std::size_t close = text.find(u'}', open + 1);
  if (close == Text::npos) return std::nullopt;
  return text.substr(open + 1, close - open - 1);
}

// Second attempt after a failed group: the first braced database field the
// field text names. Nothing is logged.
void groupOnBracedField(const Text& fieldText, designer::DesignerReport* report, int level,
                        int direction) {
  RunSkippingFailure([&] {
    const auto braced = firstBracedName(fieldText);
    if (!braced) return;
    Text table, field;
    SplitTableField(*braced, table, field);
    designer::DatabaseField* found = FindDatabaseField(field, table, RequireReport(report));
    if (found == nullptr) return;
    report->AddGroup(level, *found, conditionFor(*found), direction);
  });
}

// A group whose layout says it has no header (GroupHeader = 0) or no footer
// (GroupFooter = 0) gets that section suppressed and 0 twips high: Access
// prints none there.
void leaveOutAbsentSections(ConversionContext& ctx, const PropertySet& properties,
                            designer::DesignerReport& report, int level) {
  const Text number = fromUtf8(std::to_string(level));
  for (const auto& section : {std::pair<TextView, Text>{u"GroupHeader", u"GroupLevelHeader" + number},
                               std::pair<TextView, Text>{u"GroupFooter", u"GroupLevelFooter" + number}}) {
    // Named, not bound, so that the lambda may capture them (clang before 16).
    const TextView flag = section.first;
    const Text& layoutName = section.second;
    RunSkippingFailure([&] {
      if (ReadTruthValue(ctx, properties, flag)) return;
      designer::DesignerSection* found = report.Sections().Find(MapSectionName(layoutName));
      if (found == nullptr) return;
      found->SetSuppress(true);
      found->SetHeight(0);
    });
  }
}

// The group's KeepTogether (1 the whole group, 2 with its first detail),
// kept by its header section; nothing when the layout has none.
void keepTogether(ConversionContext& ctx, const PropertySet& properties, designer::DesignerReport& report,
                  int level) {
  RunSkippingFailure([&] {
    const std::int32_t mode = ReadWholeNumber(ctx, properties, u"KeepTogether");
    designer::DesignerSection* header =
        report.Sections().Find(MapSectionName(u"GroupLevelHeader" + fromUtf8(std::to_string(level))));
    if (header != nullptr) header->SetSectionSetting("groupKeepTogether", mode);
  });
}

}  // namespace

void CreateCrGroup(ConversionContext& ctx, const Text& blockName, const PropertySet& properties,
                   designer::DesignerReport* report) {
  const int level = levelOf(blockName);
  Text fieldText = GetProperty(ctx, properties, u"Field");
  const int direction = TextIs(ctx, properties, u"Order", u"Descending") ? designer::kDescending
                                                                          : designer::kAscending;
  try {
    designer::DesignerReport& target = RequireReport(report);
    designer::Field* field = FindField(ctx, fieldText, target);
    if (field == nullptr) {
      throw BuilderError(builder_errnum::kUnknownField, u"unknown field: " + fieldText);
    }
    const int condition = conditionFor(*field);
    if (field->PropertyByName(u"Kind") == designer::field_kind::kFormula) {
      // The designer evaluates a formula only when the report shows it.
      target.Sections()
          .Item(u"RH")
          .AddFieldObject(*field, kFormulaFieldLeft, kFormulaFieldTop)
          .SetSuppress(true);
    }
    target.AddGroup(level, *field, condition, direction);
    leaveOutAbsentSections(ctx, properties, target, level);
    keepTogether(ctx, properties, target, level);
  } catch (const std::exception& failure) {
    LogReportObjectError(ctx, FailureDescription(failure),
                         u"CreateCrGroup( Field=" + fieldText + u" )", blockName);
    groupOnBracedField(fieldText, report, level, direction);
  }
}

void CreateCrSort(ConversionContext& ctx, const Text& blockName, const PropertySet& properties,
                  designer::DesignerReport* report) {
  Text fieldText = GetProperty(ctx, properties, u"Field");
  const int direction = TextIs(ctx, properties, u"Order", u"Descending") ? designer::kDescending
                                                                          : designer::kAscending;
  try {
    const std::int32_t beforeGroup = ReadWholeNumber(ctx, properties, u"BeforeGroup");
    if (beforeGroup < 1) {
      throw BuilderError(builder_errnum::kTypeMismatch,
                         u"Type mismatch: property BeforeGroup is not a group number (from 1)");
    }
    designer::DesignerReport& target = RequireReport(report);
    designer::Field* field = FindField(ctx, fieldText, target);
    if (field == nullptr) {
      throw BuilderError(builder_errnum::kUnknownField, u"unknown field: " + fieldText);
    }
    target.SortFields().AddBeforeGroup(*field, direction, static_cast<std::size_t>(beforeGroup - 1));
  } catch (const std::exception& failure) {
    LogReportObjectError(ctx, FailureDescription(failure), u"CreateCrSort( Field=" + fieldText + u" )",
                         blockName);
  }
}

}  // namespace velmora
