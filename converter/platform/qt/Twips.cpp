#include "converter/platform/qt/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace velmora {

int TwipsToPixels(int twips, double dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

double ScreenDotsPerInch(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

QRect TwipsRect(int left, int top, int width, int height, double dotsPerInch) {
  return QRect(TwipsToPixels(left, dotsPerInch), TwipsToPixels(top, dotsPerInch),
               TwipsToPixels(width, dotsPerInch), TwipsToPixels(height, dotsPerInch));
}

QSize TwipsSize(int width, int height, double dotsPerInch) {
  return QSize(TwipsToPixels(width, dotsPerInch), TwipsToPixels(height, dotsPerInch));
}

}  // namespace velmora
