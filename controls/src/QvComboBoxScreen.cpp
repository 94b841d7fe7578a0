// QvComboBox on a screen of another resolution: the edit box and the button
// keep their sizes in twips, so they take another number of pixels. (The
// drop-down works its sizes out from twips each time it opens, and its list
// view shows its column widths again by itself.)
#include <cmath>

#include "QvComboBox_p.h"

namespace velmora {

void QvComboBoxPrivate::screenChanged() {
  const int dpiX = q->logicalDpiX(), dpiY = q->logicalDpiY();
  if (dpiX == partsDpiX && dpiY == partsDpiY) return;
  const double fx = double(dpiX) / partsDpiX, fy = double(dpiY) / partsDpiY;
  partsDpiX = dpiX;
  partsDpiY = dpiY;
  auto scaled = [&](const QRect& r) {
    return QRect(int(std::lround(r.x() * fx)), int(std::lround(r.y() * fy)), int(std::lround(r.width() * fx)),
                 int(std::lround(r.height() * fy)));
  };
  txtEditor->setGeometry(scaled(txtEditor->geometry()));
  btnDownArrow->setGeometry(scaled(btnDownArrow->geometry()));
  layoutParts();
}

}  // namespace velmora
