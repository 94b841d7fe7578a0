// Pictures (CreateCrImage).
#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/ControlCreators.h"
#include "converter/builder/CreatorFrame.h"
#include "converter/builder/GraphicGeometry.h"
#include "converter/lookup/BuilderError.h"
#include "converter/lookup/PropertyAccess.h"
#include "base/NumberText.h"

namespace velmora {

namespace {

// Applies a computed fit. A scaling that is not set leaves the picture's own value alone, and
// croppings lists just the edges to cut, so an edge not in it is not touched.
void applyFit(designer::PictureObject& picture, const PictureFit& fit) {
  if (fit.xScaling) RunSkippingFailure([&] { picture.SetXScaling(*fit.xScaling); });
  if (fit.yScaling) RunSkippingFailure([&] { picture.SetYScaling(*fit.yScaling); });
  for (const auto& [edge, twips] : fit.croppings) {
    // The lambda gets its own copies of the two structured bindings, as not every compiler lets a
    // lambda capture them directly.
    RunSkippingFailure([&, edge = edge, twips = twips] {
      // Converted inside the guard: an amount that does not fit a whole number skips this edge,
      // and the loop goes on with the next.
      const std::int32_t value = CheckedWhole(twips);
      switch (edge) {
        case CropEdge::kLeft:
          picture.SetLeftCropping(value);
          break;
        case CropEdge::kRight:
          picture.SetRightCropping(value);
          break;
        case CropEdge::kTop:
          picture.SetTopCropping(value);
          break;
        case CropEdge::kBottom:
          picture.SetBottomCropping(value);
          break;
      }
    });
  }
}

}  // namespace

void CreateCrImage(ConversionContext& ctx, const PropertySet& properties,
                   designer::DesignerReport* /*report*/, designer::DesignerSection* section) {
  designer::PictureObject* picture = nullptr;
  Position read;
  try {
    read = GetPosition(ctx, properties);
    const Text file = GetProperty(ctx, properties, u"Picture");
    if (file.empty()) {
      // Thrown instead of returning, so that a missing file name is logged by the catch below like
      // a failure of the designer itself.
      throw BuilderError(builder_errnum::kFileNotFound,
                         u"File not found: the image has no Picture file");
    }
    picture = &RequireSection(section).AddPictureObject(file, read.left, read.top);
  } catch (const std::exception& failure) {
    LogCreationFailure(ctx, failure, u"CreateCrImage", properties);
    return;
  }
  RunSkippingFailure([&] { picture->SetWidth(read.width); });
  RunSkippingFailure([&] { picture->SetHeight(read.height); });
  ApplyName(ctx, properties, *picture);
  ApplySuppression(ctx, properties, *picture);
  ApplyBackground(ctx, properties, *picture);
  // Border and effect are asked for no size correction, so the picture keeps the layout's size,
  // the same width and height that the fit below is computed from.
  ApplyBorder(ctx, properties, *picture, read, SizeCorrection::kNone);
  ApplyEffect(ctx, properties, *picture, read, SizeCorrection::kNone);

  // An image size that is missing or not a number reaches ComputePictureFit as 0.
  auto imageSize = [&](TextView name) {
    return ToWholeNumber(GetProperty(ctx, properties, name)).value_or(0);
  };
  applyFit(*picture, ComputePictureFit(GetProperty(ctx, properties, u"SizeMode"),
                                       GetProperty(ctx, properties, u"PictureAlignment"),
                                       read.width, read.height, imageSize(u"ImageWidth"),
                                       imageSize(u"ImageHeight")));
}

}  // namespace velmora
