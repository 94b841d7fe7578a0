// The present moment as the page outputs have always read it: Qt's clock in
// local time, as an Access date serial to the millisecond.
#pragma once

namespace velmora::pages {

// Days since 1899-12-30 (local time), the time of day as the fraction.
double PresentMomentSerial();

}  // namespace velmora::pages
