#include "QvDropDownPlacement.h"

#include <algorithm>

namespace velmora {

QRect PlaceDropDown(const QRect& control, const QSize& list, const QRect& screen) {
  if (screen.isEmpty()) return QRect(control.left(), control.bottom() + 1, list.width(), list.height());
  const int width = std::min(list.width(), screen.width());
  int height = std::min(list.height(), screen.height());

  // Rows of the screen below and above the control (none when the control
  // is off that side of the screen).
  const int screenBottom = screen.top() + screen.height();  // one past the last row
  const int below = std::max(0, screenBottom - (control.bottom() + 1));
  const int above = std::max(0, control.top() - screen.top());
  int top = 0;
  if (height <= below) {
    top = control.bottom() + 1;
  } else if (height <= above) {
    top = control.top() - height;
  } else if (below >= above) {
    height = below;
    top = control.bottom() + 1;
  } else {
    height = above;
    top = control.top() - height;
  }
  // A control off the screen: the list still goes on it.
  top = std::clamp(top, screen.top(), screenBottom - height);

  const int screenRight = screen.left() + screen.width();  // one past the last column
  int left = control.left();
  if (left + width > screenRight) left = screenRight - width;
  if (left < screen.left()) left = screen.left();
  return QRect(left, top, width, height);
}

}  // namespace velmora
