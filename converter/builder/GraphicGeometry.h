// Geometry of lines, boxes and pictures: from an Access bounding box, border
// width and picture fit to the designer's corners, thickness, scalings and
// croppings.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "converter/lookup/PropertyAccess.h"
#include "base/Text.h"

namespace velmora {

struct Corners {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  bool operator==(const Corners&) const = default;
};

// Border width in points (a number text) as a thickness in twips: the
// number times 20, rounded half to even. Throws BuilderError when the text is
// no number or the thickness does not fit 32 bits.
std::int32_t ThicknessFromPoints(TextView borderWidth);

// The line of a bounding box: (left, top) to (left + width, top + height).
// Throws BuilderError when a corner does not fit 32 bits.
Corners LineCorners(const Position& box);

// The corners of a box. With a border (hasBorder) of thickness t: without an
// effect and with t > 20 the box moves out by t / 2 (halves to even) to the
// left and top; right and bottom are then left + width + t and
// top + height + t. With an effect right and bottom come in by 80.
// Throws BuilderError when a corner does not fit 32 bits.
Corners BoxCorners(const Position& box, bool hasBorder, std::int32_t thickness, bool hasEffect);

enum class CropEdge { kLeft, kRight, kTop, kBottom };

struct PictureFit {
  std::optional<double> xScaling;
  std::optional<double> yScaling;
  // Croppings in the order they are set.
  std::vector<std::pair<CropEdge, std::int64_t>> croppings;
};

// Scalings and croppings of a picture of imageWidth x imageHeight twips in a
// frame of width x height. SizeMode 0 (clip): scalings 1.0 and croppings by
// PictureAlignment; 1 (stretch): width / imageWidth and height / imageHeight;
// 3 (zoom): the smaller of the two for both. A factor over a divisor of 0 is
// 0. Any other SizeMode sets nothing.
PictureFit ComputePictureFit(TextView sizeMode, TextView pictureAlignment, std::int32_t width,
                             std::int32_t height, std::int32_t imageWidth,
                             std::int32_t imageHeight);

}  // namespace velmora
