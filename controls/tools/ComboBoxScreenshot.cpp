// Draws a form with a combo box whose multi-column list is dropped down and
// saves it as a PNG: qv_combobox_screenshot <file.png>. The form and the
// drop-down's own window are grabbed separately and composed at their
// screen positions. Runs without a display (QT_QPA_PLATFORM=offscreen is
// used when none is set).
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListView.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Orders"));
    form.resize(440, 250);
    auto* caption = new QLabel(QStringLiteral("Customer:"), &form);
    caption->setGeometry(16, 20, 80, 21);
    auto* combo = new velmora::QvComboBox(QStringLiteral("cboCustomer"), &form);
    combo->setGeometry(100, 20, 220, 21);
    combo->setColumnCount(4);
    combo->setColumnHeads(true);
    // The Id column is hidden and bound; the name shows in the edit box.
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
    auto* dateCaption = new QLabel(QStringLiteral("Order date:"), &form);
    dateCaption->setGeometry(16, 200, 80, 21);
    auto* date = new QLineEdit(QStringLiteral("16/05/2005"), &form);
    date->setGeometry(100, 200, 120, 21);
    form.show();
    app.processEvents();
    combo->DropDown();
    app.processEvents();

    velmora::QvListView* list = combo->listView();
    const QRect formRect(form.mapToGlobal(QPoint(0, 0)), form.size());
    const QRect listRect(list->mapToGlobal(QPoint(0, 0)), list->size());
    const QRect all = formRect.united(listRect);
    QPixmap canvas(all.size());
    canvas.fill(form.palette().color(QPalette::Window));
    QPainter painter(&canvas);
    painter.drawPixmap(formRect.topLeft() - all.topLeft(), form.grab());
    painter.drawPixmap(listRect.topLeft() - all.topLeft(), list->grab());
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
