#include "importer/ControlImport.h"

#include <algorithm>
#include <optional>

#include "access/ControlKinds.h"
#include "importer/Pictures.h"

namespace velmora::importer {

bool IsCreatedKind(std::string_view kind) {
  const access::ControlKindFact* fact = access::FindControlKind(kind);
  return fact != nullptr && fact->converted;
}

namespace {

using access::ControlKind;

std::optional<ControlKind> KindNamed(std::string_view name) {
  const access::ControlKindFact* fact = access::FindControlKind(name);
  return fact != nullptr ? std::optional(fact->kind) : std::nullopt;
}

class ControlImporter {
 public:
  explicit ControlImporter(ImportContext& ctx) : ctx_(ctx) {}

  std::string UniqueName(const ExportBlock& control) {
    const ExportProperty* p = control.Find("Name");
    std::string original = p != nullptr ? p->value.text : "";
    std::string name = NameWithoutBlanks(original);
    if (name.empty()) name = control.kind;
    std::string unique = name;
    for (int n = 2; ctx_.usedNames.count(LowerAscii(unique)) != 0; ++n) unique = name + "_" + std::to_string(n);
    ctx_.usedNames.insert(LowerAscii(unique));
    if (original.empty()) {
      ctx_.Changed(control.kind + " at line " + std::to_string(control.line) + " has no name: named " + unique);
    } else if (unique != original) {
      ctx_.Changed("control \"" + original + "\" named " + unique + (name != original ? " (a name holds no blanks)" : " (the name was taken)"));
    }
    return unique;
  }

  void AddPlacement(LayoutBlock& out, const PropertyResolver& r) {
    ImportContext::AddInteger(out, r, "Left");
    ImportContext::AddInteger(out, r, "Top");
    AddExtent(out, r, "Width", "LayoutCachedLeft", "LayoutCachedWidth");
    AddExtent(out, r, "Height", "LayoutCachedTop", "LayoutCachedHeight");
    ImportContext::AddFlag(out, "Visible", r.Flag("Visible"));
  }
  // A width or height: the control's own line, else its kind's default
  // block, else the extent Access cached for the control (2007+: the edges
  // from, to), else Access's built-in default.
  static void AddExtent(LayoutBlock& out, const PropertyResolver& r, const char* property, const char* from,
                        const char* to) {
    long long start = 0, end = 0;
    if (!r.Has(property) && r.HasOwn(from) && r.HasOwn(to) && ParseLong(r.Text(from), start) &&
        ParseLong(r.Text(to), end) && end >= start) {
      ImportContext::AddNumber(out, property, std::to_string(end - start));
      return;
    }
    ImportContext::AddInteger(out, r, property);
  }
  // The gridlines of a control in a control layout, written only when a side has one.
  void AddGridlines(LayoutBlock& out, const PropertyResolver& r) {
    static const char* const kSides[] = {"Left", "Right", "Top", "Bottom"};
    bool any = false;
    for (const char* side : kSides) any = any || r.Number(std::string("GridlineStyle") + side) != 0;
    if (!any) return;
    for (const char* side : kSides) ImportContext::AddInteger(out, r, std::string("GridlineStyle") + side);
    for (const char* side : kSides) ImportContext::AddInteger(out, r, std::string("GridlineWidth") + side);
    ctx_.AddColour(out, r, "GridlineColor");
  }
  void AddFont(LayoutBlock& out, const PropertyResolver& r) {
    ctx_.AddText(out, "FontName", r.Text("FontName"));
    ImportContext::AddNumber(out, "FontSize", r.Text("FontSize"));
    const long long weight = r.Number("FontWeight");
    ImportContext::AddFlag(out, "FontBold", weight >= 600);
    ImportContext::AddNumber(out, "FontWeight", std::to_string(weight));
    ImportContext::AddFlag(out, "FontItalic", r.Flag("FontItalic"));
    ImportContext::AddFlag(out, "FontUnderline", r.Flag("FontUnderline"));
    ImportContext::AddInteger(out, r, "TextFontCharSet");
  }
  void AddBack(LayoutBlock& out, const PropertyResolver& r) {
    ImportContext::AddInteger(out, r, "BackStyle");
    ctx_.AddColour(out, r, "BackColor");
  }
  // OldBorderStyle 0 is "transparent"; otherwise BorderLineStyle (0 solid, 1
  // dashes ... 7 double solid) is the line style, one below the converter's
  // BorderStyle codes. Exports without BorderLineStyle carry the line style in
  // OldBorderStyle itself.
  void AddBorder(LayoutBlock& out, const PropertyResolver& r, bool width) {
    long long style = 0;
    if (r.Has("BorderStyle")) {
      style = r.Number("BorderStyle");
    } else if (r.Number("OldBorderStyle") != 0) {
      style = r.Has("BorderLineStyle") ? r.Number("BorderLineStyle") + 1 : r.Number("OldBorderStyle");
    }
    ImportContext::AddNumber(out, "BorderStyle", std::to_string(style));
    ctx_.AddColour(out, r, "BorderColor");
    if (width) ImportContext::AddInteger(out, r, "BorderWidth");
  }

  LayoutBlock Control(const ExportBlock& control, const ExportBlock* optionGroup) {
    const PropertyResolver r = ctx_.For(control);
    LayoutBlock out;
    out.kind = control.kind;
    out.name = UniqueName(control);
    std::optional<ControlKind> kind = KindNamed(control.kind);

    if (kind == ControlKind::Subform) {
      const std::string source = r.Text("SourceObject");
      const std::size_t dot = source.find('.');
      if (dot != std::string::npos && dot > 0 && EqualsAsciiIgnoreCase(source.substr(0, dot), "Report")) {
        kind = ControlKind::SubReport;
        out.kind = access::FactOf(ControlKind::SubReport).name.Utf8();
        ctx_.out.subreports.push_back(source.substr(dot + 1));
      } else {
        ctx_.Note("subform " + out.name + " shows \"" + source + "\", not a report: passed over");
      }
    }

    if (kind == ControlKind::PageBreak) {
      ImportContext::AddInteger(out, r, "Left");
      ImportContext::AddInteger(out, r, "Top");
    } else if (kind == ControlKind::Label || kind == ControlKind::TextBox) {
      AddPlacement(out, r);
      if (kind == ControlKind::Label) {
        ctx_.AddText(out, "Caption", r.Text("Caption"));
      } else {
        const std::string source = r.Text("ControlSource");
        if (source.empty()) ctx_.Note("text box " + out.name + " is unbound: the converter creates nothing for it");
        ctx_.AddText(out, "ControlSource", source);
      }
      AddFont(out, r);
      ctx_.AddColour(out, r, "ForeColor");
      AddBack(out, r);
      AddBorder(out, r, true);
      ImportContext::AddInteger(out, r, "SpecialEffect");
      ImportContext::AddInteger(out, r, "TextAlign");
      // The text's padding inside the frame; most controls have none.
      for (const char* side : {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"}) {
        if (r.Number(side) != 0) ImportContext::AddInteger(out, r, side);
      }
      AddGridlines(out, r);
      // Right-to-left text and the shape of digits; most controls keep the defaults.
      for (const char* setting : {"ReadingOrder", "NumeralShapes"}) {
        if (r.Number(setting) != 0) ImportContext::AddInteger(out, r, setting);
      }
      if (kind == ControlKind::TextBox) {
        ImportContext::AddFlag(out, "CanGrow", r.Flag("CanGrow"));
        ImportContext::AddFlag(out, "CanShrink", r.Flag("CanShrink"));
        // The display format, from the control or the default text box;
        // written only when set, so other layouts stay as they were.
        if (r.Has("Format") && !r.Text("Format").empty()) ctx_.AddText(out, "Format", r.Text("Format"));
        long long autoPlaces = 0;
        ParseLong(BuiltInDefault(r.kind(), "DecimalPlaces", ctx_.modern), autoPlaces);
        if (r.Has("DecimalPlaces") && r.Number("DecimalPlaces") != autoPlaces)
          ImportContext::AddInteger(out, r, "DecimalPlaces");
        // Written only when set, as few text boxes use them.
        if (r.Number("RunningSum") != 0) ImportContext::AddInteger(out, r, "RunningSum");
        if (r.Flag("HideDuplicates")) ImportContext::AddFlag(out, "HideDuplicates", true);
      }
    } else if (kind == ControlKind::Line) {
      AddPlacement(out, r);
      AddBorder(out, r, true);
      if (r.Flag("LineSlant")) {
        ImportContext::AddFlag(out, "LineSlant", true);
        if (r.Number("Width") != 0 && r.Number("Height") != 0) {
          ctx_.Note("line " + out.name + " slants from bottom left to top right: the converter draws the other diagonal");
        }
      }
    } else if (kind == ControlKind::Rectangle) {
      AddPlacement(out, r);
      AddBack(out, r);
      AddBorder(out, r, true);
      ImportContext::AddInteger(out, r, "SpecialEffect");
    } else if (kind == ControlKind::Image) {
      AddPlacement(out, r);
      AddPicture(out, control, r);
      ImportContext::AddInteger(out, r, "SizeMode");
      ImportContext::AddInteger(out, r, "PictureAlignment");
      AddBack(out, r);
      AddBorder(out, r, true);
      ImportContext::AddInteger(out, r, "SpecialEffect");
    } else if (kind == ControlKind::CheckBox || kind == ControlKind::OptionButton ||
               kind == ControlKind::ToggleButton) {
      AddPlacement(out, r);
      AddOnOffControl(out, r, optionGroup);
      if (kind == ControlKind::ToggleButton) {
        ctx_.AddText(out, "Caption", r.Text("Caption"));
        AddFont(out, r);
        ctx_.AddColour(out, r, "ForeColor");
      }
    } else if (kind == ControlKind::OptionGroup) {
      AddPlacement(out, r);
      if (r.HasOwn("ControlSource")) ctx_.AddText(out, "ControlSource", r.Text("ControlSource"));
      AddBack(out, r);
      AddBorder(out, r, true);
      ImportContext::AddInteger(out, r, "SpecialEffect");
    } else if (kind == ControlKind::Chart || kind == ControlKind::UnboundObjectFrame ||
               kind == ControlKind::BoundObjectFrame) {
      // What the object shows is not read: its frame prints, a hairline in
      // its border colour, so the page shows where it stands.
      AddPlacement(out, r);
      ImportContext::AddNumber(out, "BorderStyle", "1");
      ctx_.AddColour(out, r, "BorderColor");
      ImportContext::AddNumber(out, "BorderWidth", "0");
      const std::string source = r.Text("ControlSource");
      ctx_.Note(std::string(kind == ControlKind::Chart ? "chart " : "object frame ") + out.name +
                (source.empty() ? "" : " (showing \"" + source + "\")") + " is passed over: its frame prints empty");
    } else if (kind == ControlKind::SubReport) {
      AddPlacement(out, r);
      ctx_.AddText(out, "SourceObject", r.Text("SourceObject"));
      AddLinkFields(out, r, "LinkMasterFields");
      AddLinkFields(out, r, "LinkChildFields");
      ImportContext::AddFlag(out, "CanGrow", r.Flag("CanGrow"));
      AddBorder(out, r, true);
      ImportContext::AddInteger(out, r, "SpecialEffect");
    } else {
      AddPlacement(out, r);
      if (r.HasOwn("ControlSource")) ctx_.AddText(out, "ControlSource", r.Text("ControlSource"));
      if (r.HasOwn("Caption")) ctx_.AddText(out, "Caption", r.Text("Caption"));
      if (r.HasOwn("SourceObject")) ctx_.AddText(out, "SourceObject", r.Text("SourceObject"));
    }

    ++ctx_.out.summary.controlsByKind[out.kind];
    if (!IsCreatedKind(out.kind)) ++ctx_.out.summary.passedOverKinds[out.kind];
    return out;
  }

  // What decides whether a check box, option button or toggle button shows
  // "on": its own ControlSource, or in an option group the group's
  // ControlSource and its own OptionValue.
  void AddOnOffControl(LayoutBlock& out, const PropertyResolver& r, const ExportBlock* optionGroup) {
    std::string source = r.Text("ControlSource");
    if (optionGroup != nullptr) {
      source = ctx_.For(*optionGroup).Text("ControlSource");
      ImportContext::AddInteger(out, r, "OptionValue");
    }
    if (source.empty()) {
      ctx_.Note(LowerAscii(out.kind) + " " + out.name + " is unbound: the converter creates nothing for it");
    } else {
      ctx_.AddText(out, "ControlSource", source);
    }
    if (r.Flag("TripleState")) ImportContext::AddFlag(out, "TripleState", true);
    ctx_.AddColour(out, r, "BorderColor");
  }

  // "[Code catégorie]" -> "Code catégorie", "[ID]; [startdate]" ->
  // "ID;startdate": the converter looks fields up without brackets and links
  // the items of the two lists pair by pair.
  void AddLinkFields(LayoutBlock& out, const PropertyResolver& r, const std::string& property) {
    const std::string value = r.Text(property);
    std::string fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = std::min(value.find(';', start), value.size());
      std::string item = value.substr(start, end - start);
      while (!item.empty() && item.front() == ' ') item.erase(item.begin());
      while (!item.empty() && item.back() == ' ') item.pop_back();
      if (item.size() >= 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
      fields += item;
      if (end == value.size()) break;
      fields += ';';
      start = end + 1;
    }
    ctx_.AddText(out, property, fields);
  }

  void AddPicture(LayoutBlock& out, const ExportBlock& control, const PropertyResolver& r) {
    PictureFile picture;
    bool embedded = false;
    if (const std::string* image = ImportContext::Blob(control, "ImageData"); image != nullptr && !image->empty()) {
      picture = PictureFromImageData(*image);
      embedded = true;
    } else if (const std::string* dib = ImportContext::Blob(control, "PictureData"); dib != nullptr && !dib->empty()) {
      picture = PictureFromPictureData(*dib);
      embedded = true;
    }
    if (!embedded) {
      const std::string linked = r.Text("Picture");
      if (linked.empty() || EqualsAsciiIgnoreCase(linked, "(none)")) {
        ctx_.Note("image " + out.name + " holds no picture");
      } else {
        ctx_.AddText(out, "Picture", linked);
        ctx_.Note("image " + out.name + " shows \"" + linked + "\", which the export does not hold: put that file where the converter runs");
      }
      return;
    }
    std::string fileName = FileSafe(ctx_.out.name + "_" + out.name) + "." + (picture.extension.empty() ? "bin" : picture.extension);
    for (int n = 2; ctx_.pictureNames.count(LowerAscii(fileName)) != 0; ++n) {
      fileName = FileSafe(ctx_.out.name + "_" + out.name) + "_" + std::to_string(n) + "." +
                 (picture.extension.empty() ? "bin" : picture.extension);
    }
    ctx_.pictureNames.insert(LowerAscii(fileName));
    ctx_.out.pictures.push_back({fileName, std::move(picture.bytes)});
    ctx_.AddText(out, "Picture", fileName);
    if (picture.widthTwips > 0) ImportContext::AddNumber(out, "ImageWidth", std::to_string(picture.widthTwips));
    if (picture.heightTwips > 0) ImportContext::AddNumber(out, "ImageHeight", std::to_string(picture.heightTwips));
    if (!picture.problem.empty()) ctx_.Note("image " + out.name + " (" + fileName + "): " + picture.problem);
  }

 private:
  ImportContext& ctx_;
};

}  // namespace

LayoutBlock ImportControl(ImportContext& ctx, const ExportBlock& control, const ExportBlock* optionGroup) {
  return ControlImporter(ctx).Control(control, optionGroup);
}

}  // namespace velmora::importer
