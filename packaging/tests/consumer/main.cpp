// Uses an installed QvMultiColumn as a user would: shows a two-column combo
// box on a form, picks a row, saves the combo box's properties to a bag file
// and reads them back into a second combo box.
//   qv_consumer <bag file>
// Prints the chosen value and exits 0 when everything agrees.
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include <QvMultiColumn/QvComboBox.h>
#include <QvMultiColumn/QvOperationError.h>
#include <QvMultiColumn/automation/FilePropertyBag.h>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_consumer <bag file>\n");
    return 2;
  }
  const QString bagPath = QString::fromLocal8Bit(argv[1]);

  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* combo = new velmora::QvComboBox(QStringLiteral("cboFruit"), &form);
  layout->addWidget(combo);
  combo->setColumnCount(2);
  combo->setColumnHeads(true);
  combo->setBoundColumn(0);  // Value: the first column
  combo->setTextColumn(1);   // the edit box shows the second
  combo->setRowValueList(QStringLiteral("Id;Fruit;1;Apple;2;Banana"));
  form.show();
  app.processEvents();
  combo->setValue(QStringLiteral("2"));

  try {
    velmora::FilePropertyBag bag(bagPath);
    combo->WriteProperties(bag);
    bag.Save();

    velmora::FilePropertyBag reread(bagPath);
    reread.Load();
    velmora::QvComboBox copy(QStringLiteral("cboCopy"));
    copy.ReadProperties(reread);
    const bool same = copy.ColumnCount() == 2 && copy.RowValueList() == combo->RowValueList();
    std::printf("text=%s value=%s listcount=%d reread=%s\n", qPrintable(combo->Text()),
                qPrintable(combo->Value()), combo->ListCount(), same ? "same" : "different");
    return combo->Text() == QStringLiteral("Banana") && same ? 0 : 1;
  } catch (const velmora::QvOperationError& e) {
    std::fprintf(stderr, "property bag: %s\n", qPrintable(e.description()));
    return 1;
  }
}
