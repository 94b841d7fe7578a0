// Lines (CreateCrLine) and rectangles (CreateCrRect).
#include <functional>

#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/CodeMaps.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/builder/GraphicGeometry.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

namespace {

// Line colour, line style and thickness, shared by lines and boxes. A
// hairline (BorderWidth 0) gets thickness 1.
void applyLineLook(const ConversionContext& ctx, const PropertySet& properties,
                   designer::LineObject& object, const std::function<std::int32_t()>& thickness) {
  // Every setter here runs in a guard of its own, so a property that cannot be read or is refused
  // leaves the remaining settings to be applied.
  RunSkippingFailure([&] { object.SetLineColor(ReadWholeNumber(ctx, properties, u"BorderColor")); });
  RunSkippingFailure([&] {
    object.SetLineStyle(MapLineStyle(GetProperty(ctx, properties, u"BorderStyle")));
  });
  // The thickness comes from a callback so that working it out happens inside the guard too: for a
  // line, a failing BorderWidth then costs the thickness and not the object.
  RunSkippingFailure([&] { object.SetLineThickness(thickness()); });
  // Has to follow the general thickness step, which would otherwise overwrite the 1.
  if (CodeIs(ctx, properties, u"BorderWidth", 0)) RunSkippingFailure([&] { object.SetLineThickness(1); });
}

}  // namespace

// Position and object creation share one try block: a failure there is logged and ends the call,
// as there is no object to style.
void CreateCrLine(ConversionContext& ctx, const PropertySet& properties,
                  designer::DesignerReport* /*report*/, designer::DesignerSection* section) {
  designer::LineObject* line = nullptr;
  try {
    const Corners c = LineCorners(GetPosition(ctx, properties));
    line = &RequireSection(section).AddLineObject(c.left, c.top, c.right, c.bottom);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrLine", properties);
    return;
  }
  ApplyName(ctx, properties, *line);
  ApplySuppression(ctx, properties, *line);
  applyLineLook(ctx, properties, *line, [&] {
    return ThicknessFromPoints(GetProperty(ctx, properties, u"BorderWidth"));
  });
}

// Border and effect are read before the box exists because its corners depend on them. Unlike in
// CreateCrLine, a failure to convert BorderWidth is therefore logged and no box is made.
void CreateCrRect(ConversionContext& ctx, const PropertySet& properties,
                  designer::DesignerReport* /*report*/, designer::DesignerSection* section) {
  designer::BoxObject* box = nullptr;
  std::int32_t thickness = 0;
  bool hasEffect = false;
  try {
    const Position read = GetPosition(ctx, properties);
    const bool hasBorder = CodeIsNot(ctx, properties, u"BorderStyle", 0);
    hasEffect = CodeIsNot(ctx, properties, u"SpecialEffect", 0);
    // With BorderStyle 0 the width is not converted, and BoxCorners gets thickness 0.
    if (hasBorder) thickness = ThicknessFromPoints(GetProperty(ctx, properties, u"BorderWidth"));
    const Corners c = BoxCorners(read, hasBorder, thickness, hasEffect);
    box = &RequireSection(section).AddBoxObject(c.left, c.top, c.right, c.bottom);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrRect", properties);
    return;
  }
  ApplyName(ctx, properties, *box);
  ApplySuppression(ctx, properties, *box);
  applyLineLook(ctx, properties, *box, [&] { return thickness; });
  if (CodeIs(ctx, properties, u"BackStyle", 1))
    RunSkippingFailure([&] { box->SetFillColor(ReadWholeNumber(ctx, properties, u"BackColor")); });
  // Must come after applyLineLook, which has just set the border's thickness: with an effect the
  // box keeps a shadow and no line, so even a hairline's 1 ends as 0.
  if (hasEffect) {
    RunSkippingFailure([&] { box->SetHasDropShadow(true); });
    RunSkippingFailure([&] { box->SetLineThickness(0); });
  }
}

}  // namespace velmora
