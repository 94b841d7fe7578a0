// QvMultiColumn demo: a form with a combo box of the sample database's
// customers and a list box of the chosen customer's orders.
//
//   qv_demo [--database <file.sqlite>] [--script <file.sql>]
//           [--screenshot <file.png> [--customer <id>]]
//
// Without --database the sample database is built in a temporary folder
// from --script, by default northwind.sql found beside the program (the
// build copies it there) or in ../share/velmora of an installed program.
// With --screenshot the form is drawn (on the offscreen platform when there
// is no display), saved as a PNG and the program ends. --help needs no
// display.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <cstdio>

#include "OrdersForm.h"
#include "QvMultiColumn/QvComboBox.h"
#include "SampleDatabase.h"

namespace {

void addOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("QvMultiColumn demo: customers and their orders"));
  parser.addHelpOption();
  parser.addOption({QStringLiteral("database"), QStringLiteral("SQLite file with the sample tables."), QStringLiteral("file")});
  parser.addOption({QStringLiteral("script"),
                    QStringLiteral("SQL script building the sample tables (default: northwind.sql beside the "
                                   "program, or in ../share/velmora)."),
                    QStringLiteral("file")});
  parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Save the form as a PNG and end."), QStringLiteral("file")});
  parser.addOption({QStringLiteral("customer"), QStringLiteral("Customer id chosen at start."), QStringLiteral("id")});
}

QStringList argumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// The sample script found relative to the program: beside it (build tree),
// then in ../share/velmora (installed). Empty when neither exists.
QString defaultScript() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  for (const QString& candidate : {QStringLiteral("northwind.sql"), QStringLiteral("../share/velmora/northwind.sql")}) {
    const QFileInfo file(programDir.filePath(candidate));
    if (file.isFile()) return file.canonicalFilePath();
  }
  return {};
}

bool displayAvailable() {
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is read before Qt connects to a display, so --help and
  // wrong options work without one.
  {
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(argumentList(argc, argv))) {
      std::fprintf(stderr, "qv_demo: %s\nTry 'qv_demo --help'.\n", qPrintable(parser.errorText()));
      return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
      std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                      QStringLiteral("qv_demo"))),
                 stdout);
      return 0;
    }
    const bool screenshot = parser.isSet(QStringLiteral("screenshot"));
    if (screenshot && !displayAvailable()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!displayAvailable()) {
      std::fputs("qv_demo: no display (DISPLAY and WAYLAND_DISPLAY are unset); use --screenshot to draw the "
                 "form without one\n",
                 stderr);
      return 2;
    }
  }
  QApplication app(argc, argv);
  QCommandLineParser parser;
  addOptions(parser);
  parser.process(app);
  const bool screenshot = parser.isSet(QStringLiteral("screenshot"));

  QTemporaryDir temporary;
  QString database = parser.value(QStringLiteral("database"));
  if (database.isEmpty()) {
    const QString script = parser.isSet(QStringLiteral("script")) ? parser.value(QStringLiteral("script")) : defaultScript();
    if (script.isEmpty()) {
      std::fprintf(stderr, "qv_demo: no northwind.sql beside the program or in ../share/velmora; "
                           "give --database or --script\n");
      return 1;
    }
    if (!temporary.isValid()) {
      std::fprintf(stderr, "qv_demo: no temporary folder: %s\n", qPrintable(temporary.errorString()));
      return 1;
    }
    database = temporary.filePath(QStringLiteral("northwind.sqlite"));
    const QString failure = qvdemo::buildDatabase(script, database);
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
