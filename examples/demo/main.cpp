// QvMultiColumn demo: a form with a combo box of the sample database's
// customers and a list box of the chosen customer's orders.
//
//   qv_demo [--database <file.sqlite>] [--screenshot <file.png> [--customer <id>]]
//
// Without --database the sample database is built from examples/northwind.sql
// in a temporary folder. With --screenshot the form is drawn (on the
// offscreen platform when there is no display), saved as a PNG and the
// program ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>

#include "OrdersForm.h"
#include "QvMultiColumn/QvComboBox.h"
#include "SampleDatabase.h"

int main(int argc, char** argv) {
  bool screenshot = false;
  for (int i = 1; i < argc; ++i) screenshot = screenshot || QByteArray(argv[i]) == "--screenshot";
  if (screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("QvMultiColumn demo: customers and their orders"));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("database"), QStringLiteral("SQLite file with the sample tables."), QStringLiteral("file")});
  parser.addOption({QStringLiteral("script"), QStringLiteral("SQL script building the sample tables."), QStringLiteral("file"),
                    QStringLiteral(QV_DEMO_SAMPLE_SCRIPT)});
  parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Save the form as a PNG and end."), QStringLiteral("file")});
  parser.addOption({QStringLiteral("customer"), QStringLiteral("Customer id chosen at start."), QStringLiteral("id")});
  parser.process(app);

  QTemporaryDir temporary;
  QString database = parser.value(QStringLiteral("database"));
  if (database.isEmpty()) {
    if (!temporary.isValid()) {
      std::fprintf(stderr, "qv_demo: no temporary folder: %s\n", qPrintable(temporary.errorString()));
      return 1;
    }
    database = temporary.filePath(QStringLiteral("northwind.sqlite"));
    const QString failure = qvdemo::buildDatabase(parser.value(QStringLiteral("script")), database);
    if (!failure.isEmpty()) {
      std::fprintf(stderr, "qv_demo: %s\n", qPrintable(failure));
      return 1;
    }
  }
  const QString connection = QStringLiteral("northwind");
  const QString failure = qvdemo::openDatabase(connection, database);
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "qv_demo: %s\n", qPrintable(failure));
    return 1;
  }

  int result = 0;
  {
    qvdemo::OrdersForm form(connection);
    if (parser.isSet(QStringLiteral("customer"))) form.customers()->setValue(parser.value(QStringLiteral("customer")));
    form.showOrdersOfChosenCustomer();
    form.show();
    if (screenshot) {
      app.processEvents();
      const QString file = parser.value(QStringLiteral("screenshot"));
      if (!form.grab().save(file)) {
        std::fprintf(stderr, "qv_demo: cannot write %s\n", qPrintable(file));
        result = 1;
      }
    } else {
      result = app.exec();
    }
  }
  QSqlDatabase::removeDatabase(connection);
  return result;
}
