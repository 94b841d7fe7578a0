#include "modCombo.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "QvMultiColumn/QvComboBox.h"

namespace velmora::modCombo {

namespace {

// The watcher of one thread.
class DropDownWatcher : public QObject {
 public:
  QPointer<QvComboBox> combo;
  QPointer<QWidget> dropDown;
  bool installed = false;

  ~DropDownWatcher() override { uninstall(); }

  void install() {
    if (installed || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(this);
    installed = true;
  }

  void uninstall() {
    if (!installed) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    installed = false;
  }

  // Every event passes on unchanged; the watcher only looks at them.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (combo && dropDown && deactivatesDropDown(watched, event)) {
      QPointer<QvComboBox> target = combo;
      target->HideDropDown(true);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The drop-down's window is deactivated: it receives the deactivation
  // itself, another top-level window of the program is activated, or the
  // program as a whole stops being the active one. The combo box's own form
  // becoming active is not enough: that may be the late arrival of the
  // activation the form asked for when an earlier drop-down closed, and
  // while the list holds the activation, the form taking it deactivates
  // the list anyway.
  bool deactivatesDropDown(QObject* watched, QEvent* event) const {
    switch (event->type()) {
      case QEvent::WindowDeactivate:
        return watched == dropDown.data();
      case QEvent::WindowActivate: {
        auto* w = qobject_cast<QWidget*>(watched);
        return w && w->isWindow() && w != dropDown.data() && w != combo->window();
      }
      case QEvent::ApplicationStateChange:
        return watched == QCoreApplication::instance() &&
               QGuiApplication::applicationState() != Qt::ApplicationActive;
      default:
        return false;
    }
  }
};

DropDownWatcher& watcher() {
  static thread_local std::unique_ptr<DropDownWatcher> w = std::make_unique<DropDownWatcher>();
  return *w;
}

}  // namespace

void HookDropDown(QWidget* dropDown, QvComboBox* combo) {
  DropDownWatcher& w = watcher();
  w.combo = combo;
  w.dropDown = dropDown;
  w.install();
}

void UnhookDropDown(QWidget* dropDown) {
  DropDownWatcher& w = watcher();
  // Only the watched drop-down's own unhook stops the watching; a list that
  // was replaced by a later one has nothing left to undo.
  if (w.dropDown && w.dropDown != dropDown) return;
  w.uninstall();
  w.combo = nullptr;
  w.dropDown = nullptr;
}

QvComboBox* RememberedCombo() { return watcher().combo.data(); }

}  // namespace velmora::modCombo
