// One QApplication for all the tests of this program, on the offscreen
// platform configured with several screens: kScreensJson, defined by the
// program's tests, is the "screens" array of the offscreen platform's
// configuration file (name, x, y, width, height in device pixels,
// logicalDpi, logicalBaseDpi, dpr). Without kHighDpiScaling Qt's high-DPI
// scaling is off, so widgets see each screen's logicalDpi as it is.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "testing/qt/QtApplicationEnvironment.h"

extern const char* const kScreensJson;
extern const bool kHighDpiScaling;

namespace {

class ScreensEnvironment : public velmora::testing::QtApplicationEnvironment {
 public:
  ScreensEnvironment() : QtApplicationEnvironment("qv_screens_tests") {}

 protected:
  void Prepare() override {
    ASSERT_TRUE(dir_.isValid());
    const QString config = dir_.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": )") +
               QByteArray(kScreensJson) + "}");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    if (!kHighDpiScaling) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }

 private:
  QTemporaryDir dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScreensEnvironment);

}  // namespace
