// Text fields (CreateCrTextBox) and labels (CreateCrLabel).
#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/core/RunHints.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

// Three cases end without an object: no source, an unknown field and a hidden control. Only the
// unknown field is logged.
void CreateCrTextBox(ConversionContext& ctx, const PropertySet& properties,
                     designer::DesignerReport* report, designer::DesignerSection* section) {
  designer::Field* field = nullptr;
  designer::FieldObject* object = nullptr;
  Position read;
  try {
    read = GetPosition(ctx, properties);
    Text source = GetProperty(ctx, properties, u"ControlSource");
    if (source.empty()) return;  // an unbound text box shows nothing
    field = FindField(ctx, source, RequireReport(report));
    if (field == nullptr) {
      LogReportObjectError(ctx, u"unknown field: " + source,
                           u"CreateCrTextBox( " + RawObjectName(properties) + u" )",
                           RawObjectName(properties));
      // A source starting with "=" is an expression and not a column name, so it gives no hint
      // about a missing column.
      if (!source.starts_with(u'=')) NoteFailureHint(ctx, FailureHint::ColumnMissing, ctx.Report().dataSource, source);
      return;
    }
    // Tested after the field lookup, so a hidden text box on an unknown field is still reported.
    if (GetProperty(ctx, properties, u"Visible") == u"0") return;
    object = &RequireSection(section).AddFieldObject(*field, read.left, read.top);
  } catch (const std::exception& failure) {
    // The field is still null when the failure came before or during its lookup, and the log line
    // then shows an empty name. Reading the text is guarded because an exception thrown here would
    // leave the handler before anything is logged.
    Text shown;
    if (field != nullptr) RunSkippingFailure([&] { shown = field->DefaultText(); });
    LogCreationFailure(ctx, failure, u"CreateCrTextBox( Field=" + shown + u" )", properties);
    return;
  }
  // Shared with CreateCrLabel; the display format that follows applies to fields alone.
  ApplyTextObjectSettings(ctx, properties, *object, read);
  ApplyDisplayFormat(ctx, properties, *object);
}

void CreateCrLabel(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport* /*report*/, designer::DesignerSection* section) {
  designer::TextObject* object = nullptr;
  Position read;
  try {
    read = GetPosition(ctx, properties);
    const Text caption = GetProperty(ctx, properties, u"Caption");
    // An empty caption is passed on as it is: unlike a text box without a source, such a label is
    // not left out.
    object = &RequireSection(section).AddTextObject(caption, read.left, read.top);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrLabel", properties);
    return;
  }
  ApplyTextObjectSettings(ctx, properties, *object, read);
}

}  // namespace velmora
