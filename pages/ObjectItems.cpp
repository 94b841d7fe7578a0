#include "pages/ObjectItems.h"

#include <algorithm>

#include "pages/Palette.h"

namespace velmora::pages {

using designer::inhouse::InHouseBoxObject;
using designer::inhouse::InHouseFieldObject;
using designer::inhouse::InHouseLineObject;
using designer::inhouse::InHouseObject;
using designer::inhouse::InHousePictureObject;
using designer::inhouse::InHouseTextObject;
using designer::inhouse::kBottomSide;
using designer::inhouse::kLeftSide;
using designer::inhouse::kRightSide;
using designer::inhouse::kTopSide;
using designer::inhouse::LineSettings;
using designer::inhouse::ObjectKind;
using designer::inhouse::TextSettings;

namespace {

const LineSettings* lineSettingsOf(const InHouseObject& object) {
  switch (object.Kind()) {
    case ObjectKind::Line: return &static_cast<const InHouseLineObject&>(object).Line();
    case ObjectKind::Box: return &static_cast<const InHouseBoxObject&>(object).Line();
    default: return nullptr;
  }
}

// Horizontal alignment 1 left, 2 centred, 3 right, 4 justified; any other
// (0, general): numbers, currency, Yes/No values and dates right, other text left.
TextAlign alignmentOf(int alignment, bool numeric) {
  switch (alignment) {
    case 1: return TextAlign::Left;
    case 2: return TextAlign::Centre;
    case 3: return TextAlign::Right;
    case 4: return TextAlign::Justify;
    default: return numeric ? TextAlign::Right : TextAlign::Left;
  }
}

TextRun textRunOf(const TextSettings& look, const engine::ShownObject& shown, bool numeric, const Rect64& frame) {
  const auto& styles = shown.definition->Common().lineStyles;
  TextRun run;
  run.text = shown.text;
  run.font = FontSpecOf(look.font);
  run.colour = ColourOr(look.textColor, kBlack);
  run.align = alignmentOf(look.horAlignment, numeric);
  run.box = {frame.left + (styles[kLeftSide] ? kTextInset : 0), frame.top,
             frame.right - (styles[kRightSide] ? kTextInset : 0), frame.bottom};
  return run;
}

PictureShape pictureOf(const InHousePictureObject& object) {
  static const auto kNoBytes = std::make_shared<const std::string>();
  const auto& settings = object.Picture();
  PictureShape picture;
  picture.bytes = settings.image.data ? settings.image.data : kNoBytes;
  picture.format = settings.image.format;
  picture.widthPixels = settings.image.widthPixels;
  picture.heightPixels = settings.image.heightPixels;
  picture.cropping = {settings.cropping[kLeftSide], settings.cropping[kTopSide], settings.cropping[kRightSide],
                      settings.cropping[kBottomSide]};
  picture.xScale = settings.xScaling;
  picture.yScale = settings.yScaling;
  picture.objectName = object.Common().name;
  picture.fileName = settings.image.fileName;
  return picture;
}

}  // namespace

FontSpec FontSpecOf(const designer::DesignerFont& font) {
  FontSpec spec;
  spec.family = font.Name();
  spec.points = font.Size();
  spec.weight = font.Weight() == 0 ? 400 : std::clamp(int(font.Weight()), 1, 1000);
  spec.italic = font.Italic();
  spec.underline = font.Underline();
  return spec;
}

Item SectionFillItem(const Rect64& band, Colour colour) {
  Item fill;
  fill.shown.content = SectionFill{colour};
  fill.shown.frame = band;
  fill.shown.clip = band;
  fill.continuable = true;
  return fill;
}

Item ObjectItem(const engine::ShownObject& shown, const Rect64& frame, const Rect64& clip) {
  const InHouseObject& object = *shown.definition;
  const auto& common = object.Common();
  const ObjectKind kind = object.Kind();
  const LineSettings* line = lineSettingsOf(object);

  Item item;
  DisplayItem& d = item.shown;
  d.frame = frame;
  d.clip = clip;
  // Lines draw no shadow; lines and boxes take no back colour or border sides.
  d.shadow = common.dropShadow && kind != ObjectKind::Line;
  if (!line) {
    if (common.backColor) d.back = ColourFromNumber(*common.backColor);
    d.border = {LineStyleOf(common.lineStyles[kLeftSide]), LineStyleOf(common.lineStyles[kRightSide]),
                LineStyleOf(common.lineStyles[kTopSide]), LineStyleOf(common.lineStyles[kBottomSide]),
                ColourOr(common.borderColor, kBlack)};
  }
  item.overhang = kHairline;
  if (common.dropShadow) item.overhang = std::max(item.overhang, kShadowOffset);
  if (line) item.overhang = std::max<std::int64_t>(item.overhang, 2 * std::max<std::int64_t>(line->thickness, kHairline));

  switch (kind) {
    case ObjectKind::Field: {
      const bool numeric = shown.value.isNumeric() || shown.value.kind == engine::ValueKind::Date;
      d.content = textRunOf(static_cast<const InHouseFieldObject&>(object).Look(), shown, numeric, frame);
      item.pageDependent = shown.pageDependent;
      break;
    }
    case ObjectKind::Text:
      d.content = textRunOf(static_cast<const InHouseTextObject&>(object).Look(), shown, false, frame);
      break;
    case ObjectKind::Line:
      d.content = LineShape{{frame.left, frame.top},
                            {frame.right, frame.bottom},
                            LineStyleOf(line->lineStyle),
                            std::max<std::int64_t>(line->thickness, kHairline),
                            ColourOr(line->lineColor, kBlack)};
      break;
    case ObjectKind::Box: {
      BoxShape box;
      if (line->fillColor) box.fill = ColourFromNumber(*line->fillColor);
      box.style = LineStyleOf(line->lineStyle);
      box.width = std::max<std::int64_t>(line->thickness, kHairline);
      box.colour = ColourOr(line->lineColor, kBlack);
      d.content = box;
      break;
    }
    case ObjectKind::Picture:
      d.content = pictureOf(static_cast<const InHousePictureObject&>(object));
      break;
    case ObjectKind::Subreport:
      d.content = Frame{};
      item.continuable = true;
      break;
  }
  return item;
}

}  // namespace velmora::pages
