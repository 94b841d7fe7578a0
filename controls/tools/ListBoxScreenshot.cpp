// Draws a list box with headings, a hidden column and grid lines and saves
// it as a PNG: qv_listbox_screenshot <file.png>. Runs without a display
// (QT_QPA_PLATFORM=offscreen is used when none is set).
#include <QApplication>
#include <QPixmap>

#include <cstdio>

#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvError.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    velmora::QvListBox list;
    list.resize(420, 170);
    list.setColumnCount(4);
    list.setColumnHeads(true);
    // The Id column is hidden; it stays the bound column.
    list.setColumnWidths(QStringLiteral("0;1.75in;1.1in;1.1in"));
    list.setRowValueList(QStringLiteral(
        "Id;Customer;City;Country;"
        "ALFKI;Alfreds Futterkiste;Berlin;Germany;"
        "BONAP;Bon app';Marseille;France;"
        "CHOPS;Chop-suey Chinese;Bern;Switzerland;"
        "FRANK;Frankenversand;München;Germany;"
        "NORTS;North/South;London;UK"));
    list.setGridLines(true);
    list.setBorderStyle(1);
    list.setAppearance(0);
    list.setListIndex(2);
    list.show();
    app.processEvents();
    if (!list.grab().save(QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const velmora::QvError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
    return 1;
  }
  return 0;
}
