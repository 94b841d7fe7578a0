#include "pages/ObjectItems.h"

#include <algorithm>
#include <optional>

#include "engine/formula/FormulaEval.h"
#include "pages/Palette.h"
#include "pages/TextDirection.h"

namespace velmora::pages {

using rpt::kBottomSide;
using rpt::kLeftSide;
using rpt::kRightSide;
using rpt::kTopSide;
using rpt::LineSettings;
using rpt::ObjectKind;
using rpt::TextSettings;

namespace {

const LineSettings* lineSettingsOf(const rpt::Object& object) {
  return object.kind == ObjectKind::Line || object.kind == ObjectKind::Box ? &object.line : nullptr;
}

// Horizontal alignment 1 left, 2 centred, 3 right, 4 justified; any other
// (0, general): numbers, currency, Yes/No values and dates right, other text
// left; both mirrored in a right-to-left paragraph.
TextAlign alignmentOf(int alignment, bool numeric, bool rightToLeft) {
  switch (alignment) {
    case 1: return TextAlign::Left;
    case 2: return TextAlign::Centre;
    case 3: return TextAlign::Right;
    case 4: return TextAlign::Justify;
    default: return numeric != rightToLeft ? TextAlign::Right : TextAlign::Left;
  }
}

TextRun textRunOf(const TextSettings& look, const engine::ShownObject& shown, bool numeric, const Rect64& frame) {
  const auto& styles = shown.definition->common.lineStyles;
  TextRun run;
  run.text = ShapeNumerals(shown.text, look.numeralShapes);
  run.font = FontSpecOf(look.font);
  run.colour = ColourOr(shown.textColor ? shown.textColor : look.textColor, kBlack);
  run.rightToLeft = ReadsRightToLeft(run.text, look.readingOrder);
  run.align = alignmentOf(look.horAlignment, numeric, run.rightToLeft);
  run.box = {frame.left + (styles[kLeftSide] ? kTextInset : 0) + look.leftPadding, frame.top + look.topPadding,
             frame.right - (styles[kRightSide] ? kTextInset : 0) - look.rightPadding,
             frame.bottom - look.bottomPadding};
  // Padding wider than the frame leaves no room: nothing shows.
  run.box.right = std::max(run.box.right, run.box.left);
  run.box.bottom = std::max(run.box.bottom, run.box.top);
  return run;
}

PictureShape pictureOf(const rpt::Object& object) {
  static const auto kNoBytes = std::make_shared<const std::string>();
  const auto& settings = object.picture;
  PictureShape picture;
  picture.bytes = settings.image.data ? settings.image.data : kNoBytes;
  picture.format = settings.image.format;
  picture.widthPixels = settings.image.widthPixels;
  picture.heightPixels = settings.image.heightPixels;
  picture.cropping = {settings.cropping[kLeftSide], settings.cropping[kTopSide], settings.cropping[kRightSide],
                      settings.cropping[kBottomSide]};
  picture.xScale = settings.xScaling;
  picture.yScale = settings.yScaling;
  picture.objectName = object.common.name;
  picture.fileName = settings.image.fileName;
  return picture;
}

// The control a field object shows its value as; none for text.
std::optional<OnOffShape::Kind> onOffKindOf(const TextSettings& look) {
  switch (look.showAs) {
    case rpt::kShowAsCheckBox: return OnOffShape::Kind::CheckBox;
    case rpt::kShowAsOptionButton: return OnOffShape::Kind::OptionButton;
    case rpt::kShowAsToggleButton: return OnOffShape::Kind::ToggleButton;
    default: return std::nullopt;
  }
}

// On for a value the formula language takes as true (engine's TruthOf); a
// Null value greyed when the control has TripleState, else off, as is
// #Error or a text that is no truth value.
OnOffShape onOffOf(OnOffShape::Kind kind, const rpt::Object& object, const engine::Value& value) {
  OnOffShape shape;
  shape.kind = kind;
  shape.colour = ColourOr(object.common.borderColor, kBlack);
  if (value.isNull()) {
    if (object.look.tripleState != 0) shape.state = OnOffShape::State::Greyed;
    return shape;
  }
  const bool on = engine::formula::TruthOf(value).value_or(false);
  shape.state = on ? OnOffShape::State::On : OnOffShape::State::Off;
  return shape;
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
  const rpt::Object& object = *shown.definition;
  const auto& common = object.common;
  const ObjectKind kind = object.kind;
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
  if (kind == ObjectKind::Field || kind == ObjectKind::Text)
    d.border.width = std::max<std::int64_t>(kHairline, std::int64_t(object.look.borderWidth) * 20);
  item.overhang = std::max(kHairline, d.border.width);
  if (common.dropShadow) item.overhang = std::max(item.overhang, kShadowOffset);
  if (line) item.overhang = std::max<std::int64_t>(item.overhang, 2 * std::max<std::int64_t>(line->thickness, kHairline));

  switch (kind) {
    case ObjectKind::Field: {
      if (const auto onOff = onOffKindOf(object.look)) {
        d.content = onOffOf(*onOff, object, shown.value);
        break;
      }
      const bool numeric = shown.value.isNumeric() || shown.value.kind == engine::ValueKind::Date;
      d.content = textRunOf(object.look, shown, numeric, frame);
      item.pageDependent = shown.pageDependent;
      break;
    }
    case ObjectKind::Text:
      d.content = textRunOf(object.look, shown, false, frame);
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
      d.content = pictureOf(object);
      break;
    case ObjectKind::Subreport:
      d.content = Frame{};
      item.continuable = true;
      break;
  }
  return item;
}

}  // namespace velmora::pages
