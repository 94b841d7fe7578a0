// Draws a screen with a form near its bottom edge whose combo box has its
// list dropped down (opened above the control, there being no room below)
// and saves it as a PNG:
//
//   qv_dropdown_screenshot <file.png> [device pixel ratio]
//
// Runs on Qt's offscreen platform with one 640 x 420 screen (logical
// pixels) at the device pixel ratio given (default 1); the form and the list's own
// window are grabbed and composed at their places on the screen, whose
// outline is drawn.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListView.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <file.png> [device pixel ratio]\n", argv[0]);
    return 2;
  }
  const int ratio = argc == 3 ? std::atoi(argv[2]) : 1;
  if (ratio < 1 || ratio > 4) {
    std::fprintf(stderr, "the ratio is a whole number from 1 to 4\n");
    return 2;
  }
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "Screen", "x": 0, "y": 0,
      "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %3}]})")
                 .arg(640)
                 .arg(420)
                 .arg(ratio)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  try {
    QScreen* screen = QGuiApplication::primaryScreen();
    QWidget form;
    form.setWindowTitle(QStringLiteral("Orders"));
    form.resize(420, 64);
    auto* caption = new QLabel(QStringLiteral("Customer:"), &form);
    caption->setGeometry(16, 22, 80, 21);
    auto* combo = new velmora::QvComboBox(QStringLiteral("cboCustomer"), &form);
    combo->setGeometry(100, 22, 220, 21);
    combo->setColumnCount(4);
    combo->setColumnHeads(true);
    combo->setColumnWidths(QStringLiteral("0;1.6in;1in;0.9in"));
    combo->setBoundColumn(0);
    combo->setTextColumn(1);
    combo->setRowValueList(QStringLiteral(
        "Id;Customer;City;Country;"
        "ALFKI;Alfreds Futterkiste;Berlin;Germany;"
        "BONAP;Bon app';Marseille;France;"
        "CHOPS;Chop-suey Chinese;Bern;Switzerland;"
        "FRANK;Frankenversand;München;Germany;"
        "NORTS;North/South;London;UK;"
        "WOLZA;Wolski Zajazd;Warszawa;Poland"));
    combo->setGridLines(true);
    combo->setValue(QStringLiteral("CHOPS"));
    // Near the bottom of the screen: the list cannot open below.
    form.move(60, screen->geometry().height() - form.height() - 12);
    form.show();
    app.processEvents();
    combo->DropDown();
    app.processEvents();

    velmora::QvListView* list = combo->listView();
    const QRect screenRect = screen->geometry();
    QPixmap canvas(screenRect.size() * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor(0x3a, 0x6e, 0xa5));  // a desktop
    QPainter painter(&canvas);
    painter.drawPixmap(form.geometry().topLeft(), form.grab());
    painter.drawPixmap(list->geometry().topLeft(), list->grab());
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawText(QRect(8, 6, 400, 20), Qt::AlignLeft,
                     QStringLiteral("screen %1 x %2, device pixel ratio %3: the list opens above")
                         .arg(screenRect.width())
                         .arg(screenRect.height())
                         .arg(ratio));
    painter.end();
    if (!canvas.save(QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const velmora::QvError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
    return 1;
  }
  return 0;
}
