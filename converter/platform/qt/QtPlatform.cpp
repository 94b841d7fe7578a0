#include "converter/platform/qt/QtPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "converter/platform/qt/LoginDialog.h"
#include "converter/platform/qt/StatusWindow.h"

namespace velmora {

namespace {

QString toQString(const Text& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

Text fromQString(const QString& text) { return Text(reinterpret_cast<const char16_t*>(text.utf16()), text.size()); }

}  // namespace

QtPlatform::QtPlatform(int startPause) : startPause_(startPause) {}
QtPlatform::~QtPlatform() = default;

StatusWindow& QtPlatform::Window() {
  if (!window_) window_ = std::make_unique<StatusWindow>();
  return *window_;
}

void QtPlatform::ShowStatusWindow(const Text& caption) {
  StatusWindow& window = Window();
  window.setWindowTitle(toQString(caption));
  window.show();
  shown_ = true;
  window.repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (startPause_ > 0) Pause(startPause_);
}

void QtPlatform::SetStatusText(const Text& message) {
  Window().ShowMessage(toQString(message));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::ShowMessageBox(const Text& text, const Text& title) {
  QMessageBox box(QMessageBox::NoIcon, toQString(title), toQString(text), QMessageBox::Ok,
                  shown_ ? window_.get() : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtPlatform::ShowLogin(const Text& dsn, Text& userId, Text& password) {
  LoginDialog dialog(shown_ ? window_.get() : nullptr);
  dialog.SetDataSourceName(toQString(dsn));
  if (dialog.exec() != QDialog::Accepted) return false;
  userId = fromQString(dialog.UserId());
  password = fromQString(dialog.Password());
  return true;
}

void QtPlatform::Pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

int QtPlatform::FinishRun() {
  if (!shown_ || !window_->isVisible()) return 0;
  return QApplication::exec();
}

}  // namespace velmora
