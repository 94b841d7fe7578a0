#include "converter/builder/CreatorFrame.h"
#include "converter/builder/SectionsAndGroups.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

void ProcessCrSection(ConversionContext& ctx, const Text& blockName,
                      const PropertySet& properties, designer::DesignerReport* report) {
  ctx.currentSection = MapSectionName(blockName);
  designer::DesignerSection* section = nullptr;
  RunSkippingFailure([&] { section = &RequireReport(report).Sections().Item(ctx.currentSection); });
  if (section == nullptr) return;

  RunSkippingFailure([&] { section->SetSuppress(ReadSuppression(ctx, properties)); });
  RunSkippingFailure([&] { section->SetHeight(ReadWholeNumber(ctx, properties, u"Height")); });
  RunSkippingFailure([&] { section->SetBackColor(ReadWholeNumber(ctx, properties, u"BackColor")); });
  RunSkippingFailure([&] { section->SetKeepTogether(ReadTruthValue(ctx, properties, u"KeepTogether")); });

  if (TextIs(ctx, properties, u"ForceNewPage", u"After")) {
    RunSkippingFailure([&] { section->SetNewPageAfter(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Before")) {
    RunSkippingFailure([&] { section->SetNewPageBefore(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Both")) {
    RunSkippingFailure([&] { section->SetNewPageBefore(true); });
    RunSkippingFailure([&] { section->SetNewPageAfter(true); });
  }
}

}  // namespace velmora
