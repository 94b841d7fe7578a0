/*
 * Computes corners, thickness, scalings and croppings as plain values, without touching a designer
 * object. Corner arithmetic runs in 64 bits and is narrowed through the checks of CreatorFrame, so
 * a result that does not fit throws instead of wrapping. Halves are rounded to even throughout.
 */
#include "converter/builder/GraphicGeometry.h"

#include <algorithm>
#include <cmath>

#include "converter/builder/CreatorFrame.h"
#include "converter/lookup/BuilderError.h"
#include "base/NumberText.h"

namespace velmora {

namespace {

constexpr std::int32_t kTwipsPerPoint = 20;
// Separate from the constant of the same name and value in AppearanceSteps.cpp; changing one does
// not change the other.
constexpr std::int32_t kEffectShrink = 80;

double factor(std::int32_t frame, std::int32_t image) {
  return image == 0 ? 0.0 : static_cast<double>(frame) / static_cast<double>(image);
}

// Half of value, with ties going to the even number: 5 gives 2 (from 2.5) and 7 gives 4 (from
// 3.5).
std::int64_t halfToEven(std::int64_t value) {
  return static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(value) / 2.0));
}

}  // namespace

std::int32_t ThicknessFromPoints(TextView borderWidth) {
  const auto points = ParseNumber(borderWidth);
  if (!points) {
    throw BuilderError(builder_errnum::kTypeMismatch,
                       u"Type mismatch: border width is not a number: '" + Text(borderWidth) +
                           u"'");
  }
  const double twips = RoundHalfEven(*points * kTwipsPerPoint);
  // Checked while still a double, because converting an out-of-range double to an integer is
  // undefined. The negated form also rejects NaN, for which both comparisons are false.
  if (!(twips >= -2147483648.0 && twips <= 2147483647.0)) {
    throw BuilderError(builder_errnum::kOverflow,
                       u"Overflow: border width does not fit: '" + Text(borderWidth) + u"'");
  }
  return static_cast<std::int32_t>(twips);
}

Corners LineCorners(const Position& box) {
  return Corners{box.left, box.top, CheckedSum(box.left, box.width),
                 CheckedSum(box.top, box.height)};
}

Corners BoxCorners(const Position& box, bool hasBorder, std::int32_t thickness, bool hasEffect) {
  std::int64_t left = box.left, top = box.top;
  std::int64_t right = left + box.width, bottom = top + box.height;
  if (hasBorder) {
    // Example with left 1000, width 500 and thickness 30: left moves to 985 and right becomes 985
    // + 500 + 30 = 1515, so the box grows by 15 on both sides. With an effect, left stays at 1000
    // and right is 1000 + 500 + 30 - 80 = 1450.
    if (!hasEffect && thickness > kTwipsPerPoint) {
      // Keep the centre line of the Access border: half outside on the left
      // and top, the other half on the right and bottom.
      left = static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(left) - thickness / 2.0));
      top = static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(top) - thickness / 2.0));
    }
    // Recomputed from the left and top just moved, so this must come after the shift.
    right = left + box.width + thickness;
    bottom = top + box.height + thickness;
  }
  if (hasEffect) {
    right -= kEffectShrink;
    bottom -= kEffectShrink;
  }
  // Range is checked on the final corners only, so an intermediate value may pass the 32-bit limit
  // if the effect brings it back.
  return Corners{CheckedWhole(left), CheckedWhole(top), CheckedWhole(right), CheckedWhole(bottom)};
}

PictureFit ComputePictureFit(TextView sizeMode, TextView pictureAlignment, std::int32_t width,
                             std::int32_t height, std::int32_t imageWidth,
                             std::int32_t imageHeight) {
  PictureFit fit;
  const double xs = factor(width, imageWidth);
  const double ys = factor(height, imageHeight);
  // Negative when the picture is smaller than the frame: 800 in a frame of 1000 gives -200, and
  // the croppings carry that sign.
  const std::int64_t dx = static_cast<std::int64_t>(imageWidth) - width;
  const std::int64_t dy = static_cast<std::int64_t>(imageHeight) - height;
  if (CodeEquals(sizeMode, 0)) {
    fit.xScaling = 1.0;
    fit.yScaling = 1.0;
    auto& c = fit.croppings;
    if (CodeEquals(pictureAlignment, 0)) {
      c = {{CropEdge::kRight, dx}, {CropEdge::kBottom, dy}};
    } else if (CodeEquals(pictureAlignment, 1)) {
      c = {{CropEdge::kLeft, dx}, {CropEdge::kBottom, dy}};
    } else if (CodeEquals(pictureAlignment, 2)) {
      // Both sides get the same rounded half, so an odd excess is not split exactly: dx = 5 crops
      // 2 and 2, dx = 7 crops 4 and 4.
      c = {{CropEdge::kLeft, halfToEven(dx)},
           {CropEdge::kTop, halfToEven(dy)},
           {CropEdge::kRight, halfToEven(dx)},
           {CropEdge::kBottom, halfToEven(dy)}};
    } else if (CodeEquals(pictureAlignment, 3)) {
      c = {{CropEdge::kRight, dx}, {CropEdge::kTop, dy}};
    } else if (CodeEquals(pictureAlignment, 4)) {
      c = {{CropEdge::kLeft, dx}, {CropEdge::kTop, dy}};
    }
  } else if (CodeEquals(sizeMode, 1)) {
    fit.xScaling = xs;
    fit.yScaling = ys;
  } else if (CodeEquals(sizeMode, 3)) {
    // The smaller factor keeps the proportions and fits both ways: a 2000 x 2000 picture in a 1000
    // x 500 frame has factors 0.5 and 0.25, and both scalings become 0.25.
    fit.xScaling = std::min(xs, ys);
    fit.yScaling = std::min(xs, ys);
  }
  return fit;
}

}  // namespace velmora
