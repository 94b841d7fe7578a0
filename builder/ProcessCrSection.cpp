/*
 * Carries one section block's properties over to the matching section of a designer report. The
 * block name is mapped and stored in the context, the section is looked up by it, and the settings
 * are then copied one by one, each in its own TrySetting call.
 */
#include "builder/CreatorFrame.h"
#include "builder/PropertyAccess.h"
#include "builder/SectionsAndGroups.h"

namespace velmora {

void ProcessCrSection(ConversionContext& ctx, const Text& blockName,
                      const PropertySet& properties, designer::DesignerReport* report) {
  // Stored before the lookup, so the context keeps this name even when no section is found and the
  // function returns early.
  ctx.currentSection = MapSectionName(blockName);
  designer::DesignerSection* section = nullptr;
  TrySetting([&] { section = &RequireReport(report).Sections().Item(ctx.currentSection); });
  if (section == nullptr) return;

  TrySetting([&] { section->SetSuppress(ReadSuppression(ctx, properties)); });
  TrySetting([&] { section->SetHeight(ReadWholeNumber(ctx, properties, u"Height")); });
  TrySetting([&] { section->SetBackColor(ReadWholeNumber(ctx, properties, u"BackColor")); });
  TrySetting([&] { section->SetKeepTogether(ReadTruthValue(ctx, properties, u"KeepTogether")); });

  if (TextIs(ctx, properties, u"ForceNewPage", u"After")) {
    TrySetting([&] { section->SetNewPageAfter(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Before")) {
    TrySetting([&] { section->SetNewPageBefore(true); });
  } else if (TextIs(ctx, properties, u"ForceNewPage", u"Both")) {
    TrySetting([&] { section->SetNewPageBefore(true); });
    TrySetting([&] { section->SetNewPageAfter(true); });
  }
}

}  // namespace velmora
