/*
 * Applies a layout's section block to the designer section of the same meaning. The block's name
 * is mapped and kept in ctx.currentSection, the section is looked up under it, and the properties
 * are then written one at a time, each in its own guard, so a refused setting does not stop the
 * next.
 */
#include "converter/builder/CreatorFrame.h"
#include "converter/builder/SectionsAndGroups.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

void ProcessCrSection(ConversionContext& ctx, const Text& blockName,
                      const PropertySet& properties, designer::DesignerReport* report) {
  // Set before the lookup, so that even when the report lacks this section the context no longer
  // names the previous one.
  ctx.currentSection = MapSectionName(blockName);
  designer::DesignerSection* section = nullptr;
  // A missing report or section fails inside the guard and leaves the pointer null, which ends the
  // call quietly.
  RunSkippingFailure([&] { section = &RequireReport(report).Sections().Item(ctx.currentSection); });
  if (section == nullptr) return;

  RunSkippingFailure([&] { section->SetSuppress(ReadSuppression(ctx, properties)); });
  RunSkippingFailure([&] { section->SetHeight(ReadWholeNumber(ctx, properties, u"Height")); });
  RunSkippingFailure([&] { section->SetBackColor(ReadWholeNumber(ctx, properties, u"BackColor")); });
  RunSkippingFailure([&] { section->SetKeepTogether(ReadTruthValue(ctx, properties, u"KeepTogether")); });

  // Growth, banded rows and the repeated group header: each kept only when the layout says so.
  RunSkippingFailure([&] { section->SetSectionSetting("canGrow", ReadTruthValue(ctx, properties, u"CanGrow") ? 1 : 0); });
  RunSkippingFailure(
      [&] { section->SetSectionSetting("canShrink", ReadTruthValue(ctx, properties, u"CanShrink") ? 1 : 0); });
  RunSkippingFailure([&] {
    section->SetSectionSetting("alternateBackColor", ReadWholeNumber(ctx, properties, u"AlternateBackColor"));
  });
  RunSkippingFailure(
      [&] { section->SetSectionSetting("repeatSection", ReadTruthValue(ctx, properties, u"RepeatSection") ? 1 : 0); });

  // Any other text leaves both page-break flags as the designer has them.
  if (TextIs(ctx, properties, u"ForceNewPage", u"After")) {
    RunSkippingFailure([&] { section->SetNewPageAfter(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Before")) {
    RunSkippingFailure([&] { section->SetNewPageBefore(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Both")) {
    // Two guards, so that one refused flag does not cost the other.
    RunSkippingFailure([&] { section->SetNewPageBefore(true); });
    RunSkippingFailure([&] { section->SetNewPageAfter(true); });
  }
}

}  // namespace velmora
