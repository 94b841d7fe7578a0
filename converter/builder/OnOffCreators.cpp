// Check boxes, option buttons and toggle buttons (CreateCrOnOffControl): a
// field object that shows its value as the control, on for True.
#include <string_view>

#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/PropertyAccess.h"
#include "access/ControlKinds.h"

namespace velmora {

namespace {

// The report keeps the control's kind as Access's ControlType number.
std::int32_t ShowAsOf(const Text& kind) {
  const access::ControlKindFact* fact = access::FindControlKind(toUtf8(kind));
  return fact != nullptr ? fact->controlType : access::FactOf(access::ControlKind::CheckBox).controlType;
}

bool IsToggle(std::int32_t showAs) { return showAs == access::FactOf(access::ControlKind::ToggleButton).controlType; }

// The expression whose truth the control shows: its source, or, in an option
// group (OptionValue set), whether the group's source equals its value.
Text OnOffSource(const ConversionContext& ctx, const PropertySet& properties) {
  const Text source = GetProperty(ctx, properties, u"ControlSource");
  const Text optionValue = GetProperty(ctx, properties, u"OptionValue");
  if (source.empty() || optionValue.empty()) return source;
  const Text compared = source.starts_with(u'=') ? u"(" + source.substr(1) + u")" : u"[" + source + u"]";
  return u"=" + compared + u"=" + optionValue;
}

}  // namespace

void CreateCrOnOffControl(ConversionContext& ctx, const PropertySet& properties,
                          designer::DesignerReport* report, designer::DesignerSection* section) {
  designer::FieldObject* object = nullptr;
  Position read;
  Text source;
  try {
    read = GetPosition(ctx, properties);
    source = OnOffSource(ctx, properties);
    if (source.empty()) return;  // unbound: Access prints it off for every record, as nothing tells
    designer::Field* field = FindField(ctx, source, RequireReport(report));
    if (field == nullptr) {
      LogReportObjectError(ctx, u"unknown field: " + source, u"CreateCrOnOffControl( " + RawObjectName(properties) + u" )",
                           RawObjectName(properties));
      return;
    }
    if (GetProperty(ctx, properties, u"Visible") == u"0") return;
    object = &RequireSection(section).AddFieldObject(*field, read.left, read.top);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrOnOffControl( " + source + u" )", properties);
    return;
  }
  const std::int32_t showAs = ShowAsOf(GetProperty(ctx, properties, u"Type"));
  RunSkippingFailure([&] { object->SetWidth(read.width); });
  RunSkippingFailure([&] { object->SetHeight(read.height); });
  ApplyName(ctx, properties, *object);
  ApplySuppression(ctx, properties, *object);
  RunSkippingFailure([&] { object->SetTextSetting("showAs", showAs); });
  if (CodeIsNot(ctx, properties, u"TripleState", 0))
    RunSkippingFailure([&] { object->SetTextSetting("tripleState", 1); });
  RunSkippingFailure([&] { object->SetBorderColor(ReadWholeNumber(ctx, properties, u"BorderColor")); });
  if (!IsToggle(showAs)) return;
  // A toggle button's caption lies over the button, centred.
  RunSkippingFailure([&] {
    designer::TextObject& caption =
        RequireSection(section).AddTextObject(GetProperty(ctx, properties, u"Caption"), read.left, read.top);
    ApplyTextObjectSettings(ctx, properties, caption, read);
    caption.SetHorAlignment(2);
    caption.SetName(CleanObjectName(GetProperty(ctx, properties, u"Name") + u"Caption"));
  });
}

}  // namespace velmora
