#include "converter/builder/FontTransfer.h"

#include "converter/builder/CreatorFrame.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

designer::DesignerFont& SetFont(const ConversionContext& ctx, const PropertySet& properties,
                                designer::DesignerFont& font) {
  namespace id = designer::font_dispid;
  struct Transfer {
    int dispid;
    const char16_t* property;
  };
  // Weight comes after Bold: on the standard font the two are linked.
  static constexpr Transfer kTransfers[] = {
      {id::kBold, u"FontBold"},           {id::kCharset, u"TextFontCharSet"},
      {id::kItalic, u"FontItalic"},       {id::kName, u"FontName"},
      {id::kUnderline, u"FontUnderline"}, {id::kWeight, u"FontWeight"},
  };
  for (const Transfer& t : kTransfers) {
    RunSkippingFailure([&] { font.SetProperty(t.dispid, GetPropertyView(ctx, properties, t.property)); });
  }
  RunSkippingFailure([&] {
    const float size = ReadSingleNumber(ctx, properties, u"FontSize");
    font.SetSize(size);
    // The font keeps sizes to four decimals; a size it does not keep as
    // asked is requested once more a quarter point smaller.
    if (font.Size() != static_cast<double>(size)) font.SetSize(static_cast<double>(size) - 0.25);
  });
  return font;
}

}  // namespace velmora
