/*
 * Carries the Access appearance properties of one control block over to a designer object that
 * already exists. Designer calls run one to a RunSkippingFailure, mostly together with the
 * property read they need, so a bad value costs one setting and the later ones are still tried.
 * ApplyTextObjectSettings chains the steps for text fields and text objects, and its order matters
 * because later steps overwrite the size set by earlier ones. Sizes and positions come from the
 * Position passed in and are not read back from the object.
 */
#include "converter/builder/AppearanceSteps.h"

#include "converter/builder/CodeMaps.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/builder/FontTransfer.h"

namespace velmora {

namespace {

constexpr std::int32_t kBorderShrink = 60;
constexpr std::int32_t kEffectShrink = 80;

// Left and top are guarded separately, so if the designer refuses one the other is still set.
void placeAgain(designer::ReportObject& object, const Position& read) {
  RunSkippingFailure([&] { object.SetLeft(read.left); });
  RunSkippingFailure([&] { object.SetTop(read.top); });
}

// Subtracts from the size as read, not from the object's current size, so two calls do not add up:
// with a read width of 1000, by = 60 gives 940 and a later call with by = 80 gives 920, not 860. A
// result outside 32 bits throws in CheckedSum before the setter is reached, which leaves that
// dimension as it was.
void shrink(designer::ReportObject& object, const Position& read, std::int32_t by) {
  RunSkippingFailure([&] { object.SetWidth(CheckedSum(read.width, -static_cast<std::int64_t>(by))); });
  RunSkippingFailure([&] { object.SetHeight(CheckedSum(read.height, -static_cast<std::int64_t>(by))); });
}

// Access properties of labels and text boxes that the report keeps unchanged
// as a text setting (its key in rpt::kTextIntegerSettings). A yes/no
// property becomes 1 or 0. A property the layout leaves out and the
// converter has no default for is passed over: the setting keeps its default.
struct CopiedTextSetting {
  TextView property;
  std::string_view setting;
  bool yesNo = false;
};
constexpr CopiedTextSetting kCopiedTextSettings[] = {
    {u"LeftMargin", "leftPadding"},
    {u"TopMargin", "topPadding"},
    {u"RightMargin", "rightPadding"},
    {u"BottomMargin", "bottomPadding"},
    {u"RunningSum", "runningSum"},
    {u"HideDuplicates", "hideDuplicates", true},
    {u"BorderWidth", "borderWidth"},
    {u"GridlineStyleLeft", "gridlineLeft"},
    {u"GridlineStyleRight", "gridlineRight"},
    {u"GridlineStyleTop", "gridlineTop"},
    {u"GridlineStyleBottom", "gridlineBottom"},
    {u"GridlineWidthLeft", "gridlineWidthLeft"},
    {u"GridlineWidthRight", "gridlineWidthRight"},
    {u"GridlineWidthTop", "gridlineWidthTop"},
    {u"GridlineWidthBottom", "gridlineWidthBottom"},
    {u"GridlineColor", "gridlineColor"},
    {u"ReadingOrder", "readingOrder"},
    {u"NumeralShapes", "numeralShapes"},
};

// Access properties of text boxes that the report keeps unchanged as a
// text setting kept as text (its key in rpt::kTextStringSettings).
struct CopiedTextString {
  TextView property;
  std::string_view setting;
};
constexpr CopiedTextString kCopiedTextStrings[] = {
    {u"Format", "format"},
};

// The guard sits inside the loop, so a property that cannot be read ends its own pass and the rest
// of the table is still copied.
void applyCopiedSettings(const ConversionContext& ctx, const PropertySet& properties,
                         designer::TextBearingObject& object) {
  for (const CopiedTextSetting& copied : kCopiedTextSettings) {
    RunSkippingFailure([&] {
      object.SetTextSetting(copied.setting, copied.yesNo ? (ReadTruthValue(ctx, properties, copied.property) ? 1 : 0)
                                                         : ReadWholeNumber(ctx, properties, copied.property));
    });
  }
}

}  // namespace

void ApplyDisplayFormat(const ConversionContext& ctx, const PropertySet& properties,
                        designer::FieldObject& object) {
  for (const CopiedTextString& copied : kCopiedTextStrings) {
    const Text* value = properties.find(copied.property);
    // An absent or empty Format makes no designer call, so the object keeps the format setting it
    // has.
    if (value == nullptr || value->empty()) continue;
    RunSkippingFailure([&] { object.SetTextStringSetting(copied.setting, *value); });
  }
  // Presence is tested first, so a block without DecimalPlaces leaves the setting alone; a value
  // that is present but does not convert fails inside the guard and is skipped.
  if (properties.find(u"DecimalPlaces") != nullptr) {
    RunSkippingFailure(
        [&] { object.SetTextSetting("decimalPlaces", ReadWholeNumber(ctx, properties, u"DecimalPlaces")); });
  }
}

void ApplyBackground(const ConversionContext& ctx, const PropertySet& properties,
                     designer::ReportObject& object) {
  // With any other BackStyle the object's background stays as it is, even if the block holds a
  // BackColor.
  if (!CodeIs(ctx, properties, u"BackStyle", 1)) return;
  RunSkippingFailure([&] { object.SetBackColor(ReadWholeNumber(ctx, properties, u"BackColor")); });
}

void ApplyBorder(const ConversionContext& ctx, const PropertySet& properties,
                 designer::ReportObject& object, const Position& read,
                 SizeCorrection correction) {
  if (!CodeIsNot(ctx, properties, u"BorderStyle", 0)) return;
  // One mapped value serves all four sides: BorderStyle 8 gives style 2 and BorderStyle 5 gives
  // style 4 on each of them.
  const int style = MapLineStyle(GetProperty(ctx, properties, u"BorderStyle"));
  RunSkippingFailure([&] { object.SetLeftLineStyle(style); });
  RunSkippingFailure([&] { object.SetRightLineStyle(style); });
  RunSkippingFailure([&] { object.SetTopLineStyle(style); });
  RunSkippingFailure([&] { object.SetBottomLineStyle(style); });
  RunSkippingFailure([&] { object.SetBorderColor(ReadWholeNumber(ctx, properties, u"BorderColor")); });
  // With kNone the line styles and colour are still set, but position and size are left alone.
  if (correction == SizeCorrection::kApply) {
    placeAgain(object, read);
    shrink(object, read, kBorderShrink);
  }
}

void ApplyEffect(const ConversionContext& ctx, const PropertySet& properties,
                 designer::ReportObject& object, const Position& read,
                 SizeCorrection correction) {
  if (!CodeIsNot(ctx, properties, u"SpecialEffect", 0)) return;
  RunSkippingFailure([&] { object.SetHasDropShadow(true); });
  // The position is set again whatever the correction says; only the size change depends on it.
  placeAgain(object, read);
  if (correction == SizeCorrection::kApply) shrink(object, read, kEffectShrink);
}

void ApplyAlignment(const ConversionContext& ctx, const PropertySet& properties,
                    designer::TextBearingObject& object) {
  RunSkippingFailure(
      [&] { object.SetHorAlignment(MapTextAlign(GetProperty(ctx, properties, u"TextAlign"))); });
}

void ApplyName(const ConversionContext& ctx, const PropertySet& properties,
               designer::ReportObject& object) {
  RunSkippingFailure([&] { object.SetName(CleanObjectName(GetProperty(ctx, properties, u"Name"))); });
}

void ApplySuppression(const ConversionContext& ctx, const PropertySet& properties,
                      designer::ReportObject& object) {
  RunSkippingFailure([&] { object.SetSuppress(ReadSuppression(ctx, properties)); });
}

void ApplyTextObjectSettings(const ConversionContext& ctx, const PropertySet& properties,
                             designer::TextBearingObject& object, const Position& read) {
  // The plain read size goes in first and remains the final size when neither a border nor an
  // effect applies.
  RunSkippingFailure([&] { object.SetWidth(read.width); });
  RunSkippingFailure([&] { object.SetHeight(read.height); });
  RunSkippingFailure([&] {
    // The font is changed in a local and then handed to the object in one call. The inner SetFont
    // is the free function from FontTransfer.h, which returns this same local and skips font
    // properties that fail one by one.
    designer::DesignerFont font = object.Font();
    object.SetFont(SetFont(ctx, properties, font));
  });
  ApplyName(ctx, properties, object);
  RunSkippingFailure([&] { object.SetTextColor(ReadWholeNumber(ctx, properties, u"ForeColor")); });
  ApplySuppression(ctx, properties, object);
  ApplyBackground(ctx, properties, object);
  ApplyBorder(ctx, properties, object, read, SizeCorrection::kApply);
  // Has to follow ApplyBorder: with both a border and an effect, the last size set is the read
  // size minus 80, which replaces the border's minus 60. Swapping the two would leave the object
  // 20 twips larger each way.
  ApplyEffect(ctx, properties, object, read, SizeCorrection::kApply);
  ApplyAlignment(ctx, properties, object);
  applyCopiedSettings(ctx, properties, object);
  ApplyGrowth(ctx, properties, object);
}

void ApplyGrowth(const ConversionContext& ctx, const PropertySet& properties, designer::TextBearingObject& object) {
  // Growing and shrinking are guarded apart, so a CanGrow that cannot be read does not keep
  // CanShrink from being set.
  RunSkippingFailure([&] { object.SetTextSetting("canGrow", ReadTruthValue(ctx, properties, u"CanGrow") ? 1 : 0); });
  RunSkippingFailure(
      [&] { object.SetTextSetting("canShrink", ReadTruthValue(ctx, properties, u"CanShrink") ? 1 : 0); });
}

}  // namespace velmora
