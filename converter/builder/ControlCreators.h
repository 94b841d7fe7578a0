// The control creators of module CreateCrControls. Each takes a queued
// control block (with its "Name", "Type" and "Section" entries), the report
// being built and the section the control belongs to (either may be null),
// makes one designer object and returns nothing; failures are logged as the
// creator frame says (CreatorFrame.h).
#pragma once

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"

namespace velmora {

// A field object for ControlSource. An empty control source creates nothing;
// an invisible text box ("0") whose field exists creates nothing and logs
// nothing; a field that cannot be found logs "unknown field: " + source.
void CreateCrTextBox(ConversionContext& ctx, const PropertySet& properties,
                     designer::DesignerReport* report, designer::DesignerSection* section);

// A text object showing Caption (which may be empty).
void CreateCrLabel(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport* report, designer::DesignerSection* section);

// A line from the top-left to the bottom-right corner of the block's box.
void CreateCrLine(ConversionContext& ctx, const PropertySet& properties,
                  designer::DesignerReport* report, designer::DesignerSection* section);

// A box whose corners keep the centre line of the Access border (a
// rectangle; the frame of an option group, of a chart, of an OLE object).
void CreateCrRect(ConversionContext& ctx, const PropertySet& properties,
                  designer::DesignerReport* report, designer::DesignerSection* section);

// A picture from the file named by Picture, scaled and cropped as SizeMode
// and PictureAlignment say.
void CreateCrImage(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport* report, designer::DesignerSection* section);

// A subreport object made from the report file converted earlier into the
// output folder, linked through LinkMasterFields / LinkChildFields.
void CreateCrSubReport(ConversionContext& ctx, const PropertySet& properties,
                       designer::DesignerReport* report, designer::DesignerSection* section);

// A field object for a check box, option button or toggle button that shows
// its ControlSource (in an option group: whether the group's source equals
// OptionValue) as the control, on for True (text setting "showAs": Access's
// ControlType of the kind; "tripleState" from TripleState). A toggle button's
// Caption is a text object over it. Unbound creates nothing.
void CreateCrOnOffControl(ConversionContext& ctx, const PropertySet& properties,
                          designer::DesignerReport* report, designer::DesignerSection* section);

// Page breaks create nothing.
void CreateCrPageBreak(ConversionContext& ctx, const PropertySet& properties,
                       designer::DesignerReport* report, designer::DesignerSection* section);

}  // namespace velmora
