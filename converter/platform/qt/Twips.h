// Twips (1/1440 inch) to pixels at a screen's logical resolution.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace velmora {

// Pixels for twips at dotsPerInch (15 twips a pixel at 96 dpi), rounded.
int TwipsToPixels(int twips, double dotsPerInch);

// Logical resolution of the screen widget is on (the primary screen when
// it has none; 96 when there is no screen at all).
double ScreenDotsPerInch(const QWidget* widget);

QRect TwipsRect(int left, int top, int width, int height, double dotsPerInch);
QSize TwipsSize(int width, int height, double dotsPerInch);

}  // namespace velmora
