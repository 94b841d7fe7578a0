#include "access/Properties.h"

#include "access/Sections.h"

namespace velmora::access {

namespace {

using T = PropertyType;

// The rows with a converter default are the converter's defaults, in the
// order it lists them. Access's defaults are those docs/import.md explains
// (its section "Defaults").
constexpr PropertyFact kProperties[] = {
    // name, type, Access's default, Access 2007+, the converter's
    {"Visible", T::Flag, "-1", "", "True"},
    {"FontName", T::Text, "Arial", "Calibri", "Arial"},
    {"FontSize", T::Integer, "8", "11", "8"},
    {"FontWeight", T::Integer, "400", "", "400"},
    {"FontBold", T::Flag, "0", "", "0"},
    {"FontItalic", T::Flag, "0", "", "0"},
    {"FontUnderline", T::Flag, "0", "", "0"},
    // Access draws a control's background unless told otherwise; the
    // converter takes a layout without BackStyle as transparent.
    {"BackStyle", T::Integer, "1", "", "0"},
    {"BackColor", T::Colour, "16777215", "", "16777215"},
    {"ForeColor", T::Colour, "0", "", "0"},
    {"SpecialEffect", T::Integer, "0", "", "0"},
    // A layout's border: 0 transparent, else the line style plus one. The
    // importer makes it from OldBorderStyle and BorderLineStyle.
    {"BorderStyle", T::Integer, "", "", "0"},
    {"BorderColor", T::Colour, "0", "", "0"},
    {"BorderWidth", T::Integer, "0", "", "0"},
    {"BorderLineStyle", T::Integer, "0", "", "0"},
    {"TextFontCharSet", T::Integer, "0", "", "0"},
    {"TextAlign", T::Integer, "0", "", "0"},
    // Margins come from the export's printer settings (PrtMip) when it has them.
    {"LeftMargin", T::Twips, "", "", "0"},
    {"TopMargin", T::Twips, "", "", "0"},
    {"RightMargin", T::Twips, "", "", "0"},
    {"BottomMargin", T::Twips, "", "", "0"},
    {"LineSpacing", T::Twips, "", "", "0"},
    // A text box's display format (Access's text, "" for none) and its
    // decimals (255 Auto); the converter sets them only when given.
    {"Format", T::Text, "", "", ""},
    {"DecimalPlaces", T::Integer, "255", "", ""},
    // Text boxes: 0 none, 1 over the group, 2 over the whole report.
    {"RunningSum", T::Integer, "0", "", "0"},
    {"HideDuplicates", T::Flag, "0", "", "0"},
    // The gridlines of a control in a control layout: none, 1 point, black.
    {"GridlineStyleLeft", T::Integer, "0", "", ""},
    {"GridlineStyleRight", T::Integer, "0", "", ""},
    {"GridlineStyleTop", T::Integer, "0", "", ""},
    {"GridlineStyleBottom", T::Integer, "0", "", ""},
    {"GridlineWidthLeft", T::Integer, "1", "", ""},
    {"GridlineWidthRight", T::Integer, "1", "", ""},
    {"GridlineWidthTop", T::Integer, "1", "", ""},
    {"GridlineWidthBottom", T::Integer, "1", "", ""},
    {"GridlineColor", T::Colour, "0", "", ""},
    // 0 context (the text's first letter decides), 1 left to right, 2 right to left.
    {"ReadingOrder", T::Integer, "0", "", ""},
    // 0 system, 1 context, 2 national, 3 Arabic.
    {"NumeralShapes", T::Integer, "0", "", ""},
    // Read by the importer only.
    {"OldBorderStyle", T::Integer, "1", "", ""},  // 0 transparent, 1 solid
    {"Left", T::Twips, "0", "", ""},
    {"Top", T::Twips, "0", "", ""},
    {"Width", T::Twips, "0", "", ""},
    {"Height", T::Twips, "0", "", ""},
    {"CanGrow", T::Flag, "0", "", ""},
    {"CanShrink", T::Flag, "0", "", ""},
    {"LineSlant", T::Flag, "0", "", ""},
    {"KeepTogether", T::Flag, "0", "", ""},
    {"SizeMode", T::Integer, "0", "", ""},           // clip
    {"PictureAlignment", T::Integer, "2", "", ""},   // centre
    {"ForceNewPage", T::Integer, "0", "", ""},       // none
    {"BreakLevel", T::Integer, "0", "", ""},         // the first grouping level
    {"GroupOn", T::Integer, "0", "", ""},            // each value
    {"GroupInterval", T::Integer, "1", "", ""},
    {"SortOrder", T::Flag, "0", "", ""},             // ascending
    // Sections: banded rows (Access 2007+ bands in light grey unless told
    // otherwise; earlier versions have no such property), the repeated
    // group header.
    {"AlternateBackColor", T::Colour, "16777215", "15921906", ""},
    {"RepeatSection", T::Flag, "0", "", ""},
    // A check box, option button or toggle button in an option group is on
    // when the group's value equals its OptionValue. Access numbers the
    // controls of a group 1, 2, 3 ... as they are placed, so an export
    // leaves out the 1 of the first one.
    {"OptionValue", T::Integer, "1", "", ""},
    // The sheet from the printer settings (PrtDevMode), portrait, in twips.
    {"PaperWidth", T::Twips, "", "", ""},
    {"PaperHeight", T::Twips, "", "", ""},
    {"TripleState", T::Flag, "0", "", ""},  // Null shows as "on" greyed
};

// Where a kind's default differs from every other kind's.
struct KindDefault {
  ControlKind kind;
  Literal property;
  Literal accessDefault;
};

constexpr KindDefault kKindDefaults[] = {
    {ControlKind::Label, "OldBorderStyle", "0"},  // labels have no border
    // No subreport control of the real exports has a CanGrow line, while
    // CanShrink = NotDefault appears on them: theirs is the default, and
    // Access lets them grow.
    {ControlKind::Subform, "CanGrow", "-1"},
    // A text box or combo box one line of the default font high (the
    // extent Access caches for those whose block has no Height).
    {ControlKind::TextBox, "Height", "240"},
    {ControlKind::ComboBox, "Height", "240"},
    // A check box and an option button: the size Access gives a new one.
    {ControlKind::CheckBox, "Width", "260"},
    {ControlKind::CheckBox, "Height", "240"},
    {ControlKind::OptionButton, "Width", "260"},
    {ControlKind::OptionButton, "Height", "240"},
};

// Where a section kind's default differs from the controls'.
struct SectionDefault {
  SectionKind kind;
  Literal property;
  Literal accessDefault;
};

constexpr SectionDefault kSectionDefaults[] = {
    // The two details sections of the real exports without a Height line
    // hold controls reaching to 1440 (four address lines of 300 from 240) and
    // to 1379: Access's new details section is an inch high.
    {SectionKind::Detail, "Height", "1440"},
};

}  // namespace

std::span<const PropertyFact> Properties() { return kProperties; }

const PropertyFact* FindProperty(std::string_view name) {
  for (const PropertyFact& fact : kProperties) {
    if (EqualsIgnoreCase(name, fact.name)) return &fact;
  }
  return nullptr;
}

std::string_view AccessDefault(std::string_view kind, std::string_view property, bool modern) {
  const PropertyFact* fact = FindProperty(property);
  if (fact == nullptr) return {};
  for (const KindDefault& own : kKindDefaults) {
    if (!EqualsIgnoreCase(property, own.property)) continue;
    const ControlKindFact* control = FindControlKind(kind);
    if (control != nullptr && control->kind == own.kind) return own.accessDefault.Utf8();
  }
  for (const SectionDefault& own : kSectionDefaults) {
    if (!EqualsIgnoreCase(property, own.property)) continue;
    const SectionFact* section = FindSectionByExportKind(kind);
    if (section != nullptr && section->kind == own.kind) return own.accessDefault.Utf8();
  }
  if (modern && !fact->accessDefaultFrom2007.Empty()) return fact->accessDefaultFrom2007.Utf8();
  return fact->accessDefault.Utf8();
}

}  // namespace velmora::access
