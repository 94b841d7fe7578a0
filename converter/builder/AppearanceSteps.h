// The appearance steps the creators run on a new object, with the position
// as read by GetPosition: background, border, drop shadow and alignment.
// Every designer call is a setting of its own: a failing one is skipped
// without a log line.
#pragma once

#include "converter/core/ConversionContext.h"
#include "converter/lookup/PropertyAccess.h"
#include "designer/ReportDesigner.h"

namespace velmora {

// Whether a step corrects the object's size: text fields and text objects
// shrink by 60 twips for a border and 80 for an effect; subreports by 80 for
// an effect only; pictures never.
enum class SizeCorrection { kNone, kApply };

// Step 1: when BackStyle is 1, the background colour from BackColor.
void ApplyBackground(const ConversionContext& ctx, const PropertySet& properties,
                     designer::ReportObject& object);

// Step 2: when BorderStyle is not 0, the four side styles MapLineStyle
// (BorderStyle) and the border colour from BorderColor; with kApply, left and
// top set again to the values read and width and height to the values read
// minus 60.
void ApplyBorder(const ConversionContext& ctx, const PropertySet& properties,
                 designer::ReportObject& object, const Position& read, SizeCorrection correction);

// Step 3: when SpecialEffect is not 0, the drop shadow on and left and top
// set again to the values read; with kApply, width and height set to the
// values read minus 80.
void ApplyEffect(const ConversionContext& ctx, const PropertySet& properties,
                 designer::ReportObject& object, const Position& read, SizeCorrection correction);

// Step 4: the horizontal alignment MapTextAlign(TextAlign).
void ApplyAlignment(const ConversionContext& ctx, const PropertySet& properties,
                    designer::TextBearingObject& object);

// Step 5: growth, the text settings canGrow and canShrink from CanGrow and
// CanShrink (each only when the layout has the property).
void ApplyGrowth(const ConversionContext& ctx, const PropertySet& properties, designer::TextBearingObject& object);

// The settings of text fields and text objects after creation, in order:
// width, height, font, name, text colour, suppression, steps 1 to 4, the
// copied text settings, step 5.
void ApplyTextObjectSettings(const ConversionContext& ctx, const PropertySet& properties,
                             designer::TextBearingObject& object, const Position& read);

// A text field's display format: Format as the layout writes it (its
// blanks are part of it) and DecimalPlaces, each set only when the layout
// gives it, so reports without them are made as before.
void ApplyDisplayFormat(const ConversionContext& ctx, const PropertySet& properties,
                        designer::FieldObject& object);

// Name from CleanObjectName of the block's "Name" and suppression from Visible.
void ApplyName(const ConversionContext& ctx, const PropertySet& properties,
               designer::ReportObject& object);
void ApplySuppression(const ConversionContext& ctx, const PropertySet& properties,
                      designer::ReportObject& object);

}  // namespace velmora
