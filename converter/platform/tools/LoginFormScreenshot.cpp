// Draws the login form "Login to ODBC Data Source" into a PNG and checks
// that every text of it fits its place: each label and the button on one
// line within its rectangle. Exit status 1 names each text that does not.
//   velmora_login_screenshot <file.png>
// Run it on the offscreen platform with a screen of the resolution to check
// (QT_QPA_PLATFORM=offscreen:configfile=<screen.json>, "logicalDpi").
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdio>

#include "converter/platform/qt/LoginDialog.h"

namespace {

bool fits(const QWidget* widget, const QString& text, int margin) {
  const QFontMetricsF metrics(widget->font());
  const QRectF room = QRectF(widget->contentsRect()).adjusted(margin, 0, -margin, 0);
  return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: velmora_login_screenshot <file.png>\n", stderr);
    return 2;
  }
  velmora::LoginDialog dialog(nullptr);
  dialog.SetDataSourceName(QStringLiteral("Northwind"));
  dialog.show();
  app.processEvents();
  int status = 0;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (fits(label, label->text(), 0)) continue;
    std::fprintf(stderr, "cut off at %.0f dpi: %s \"%s\" (%d px wide)\n", dialog.screen()->logicalDotsPerInch(),
                 qPrintable(label->objectName()), qPrintable(label->text()), label->width());
    status = 1;
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (fits(button, button->text(), 6)) continue;
    std::fprintf(stderr, "cut off: button \"%s\"\n", qPrintable(button->text()));
    status = 1;
  }
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  std::printf("%.0f dpi, form %dx%d px, font %.1f pt\n", dialog.screen()->logicalDotsPerInch(), dialog.width(),
              dialog.height(), dialog.font().pointSizeF());
  return status;
}
