// How much two pictures of the same page differ: the tests that compare a
// page drawn one way with the same page drawn another (a reference PNG, a
// browser's screenshot) read this.
#pragma once

#include <QImage>

#include <cstdlib>

namespace velmora::testing {

// The share of pixels of a whose red, green or blue differs from b's by
// more than channelTolerance; 1 when the sizes differ.
inline double DifferingPixelShare(const QImage& a, const QImage& b, int channelTolerance) {
  if (a.size() != b.size()) return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  long differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      if (std::abs(qRed(p[col]) - qRed(q[col])) > channelTolerance ||
          std::abs(qGreen(p[col]) - qGreen(q[col])) > channelTolerance ||
          std::abs(qBlue(p[col]) - qBlue(q[col])) > channelTolerance)
        ++differing;
  }
  return double(differing) / (double(x.width()) * x.height());
}

}  // namespace velmora::testing
