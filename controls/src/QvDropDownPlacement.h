// Where a drop-down list goes on the screen: below its control when it fits
// there, otherwise above it when it fits there, otherwise on the side with
// more room, cut to that room (the list then scrolls); moved left or right
// to stay whole on the screen, and never wider or higher than the screen.
#pragma once

#include <QRect>
#include <QSize>

namespace velmora {

// control: the control's frame in global coordinates; list: the size the
// list wants; screen: the usable area of the screen the control is on.
QRect PlaceDropDown(const QRect& control, const QSize& list, const QRect& screen);

}  // namespace velmora
