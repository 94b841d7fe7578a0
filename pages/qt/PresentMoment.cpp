/*
 * Reads the clock once and divides the milliseconds since the epoch by the 86,400,000 of a day.
 */
#include "pages/qt/PresentMoment.h"

#include <QDateTime>
#include <QTimeZone>

namespace velmora::pages {

double PresentMomentSerial() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), now.timeZone());
  return double(epoch.msecsTo(now)) / 86400000.0;
}

}  // namespace velmora::pages
