#include "converter/platform/qt/QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QWindow>
#include <QMessageBox>
#include <QTimer>

#include "converter/platform/Interrupts.h"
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
  // A window shown is not yet on the screen: the window system (and a
  // window manager, which frames it first) maps and exposes it a little
  // later, and what is painted before that is lost. Wait for the exposure,
  // then paint, so the caption and label are there before the pause that
  // follows.
  QElapsedTimer waited;
  waited.start();
  while (window.windowHandle() != nullptr && !window.windowHandle()->isExposed() && waited.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
  // The run is over: Ctrl-C or SIGTERM end the waiting window as usual.
  EndDeferringInterrupts();
  if (!shown_ || !window_->isVisible()) return 0;
  return QApplication::exec();
}

}  // namespace velmora
