// Shared fixture of the combo box tests: a shown, active form holding a
// combo box and a second edit box (which causes validation), with the
// combo box's events and property notifications recorded.
#pragma once

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvListView.h"
#include "QvMultiColumn/QvValidation.h"
#include "TestHelpers.h"

namespace velmora::testing {

struct ComboEvents {
  int changes = 0;
  int clicks = 0;
  int doubleClicks = 0;
  QStringList notified;
};

inline void record(QvComboBox& combo, ComboEvents& events) {
  QObject::connect(&combo, &QvComboBox::Change, [&events] { ++events.changes; });
  QObject::connect(&combo, &QvComboBox::Click, [&events] { ++events.clicks; });
  QObject::connect(&combo, &QvComboBox::DblClick, [&events] { ++events.doubleClicks; });
  QObject::connect(&combo, &QvComboBox::PropertyChanged, [&events](const QString& name) { events.notified << name; });
}

// Pixels of a length in twips at the test screen's 96 dpi.
constexpr int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

class ComboForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("frmTest"));
    form->resize(400, 300);
    combo = new QvComboBox(QStringLiteral("cboFruit"), form.get());
    combo->setGeometry(10, 10, px(2460), px(315));
    other = new QLineEdit(form.get());
    other->setGeometry(10, 200, 120, 20);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    record(*combo, events);
  }

  void TearDown() override { form.reset(); }

  // Rows 'Apple' and 'Banana' in one column, nothing selected, events reset.
  void fruit() {
    combo->setRowValueList(QStringLiteral("Apple;Banana"));
    events = {};
  }

  void focusEditor() {
    combo->editor()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(combo->editor()->hasFocus());
  }

  // Whether the edit box has the focus once the form has the activation
  // back.
  bool editorGetsFocus() {
    return QTest::qWaitFor([&] { return combo->editor()->hasFocus(); });
  }

  // Opens the list and waits for its window to take the activation (a tool
  // window counts as active with its form, so the test asks the application).
  void openList() { openList(*combo); }
  static void openList(QvComboBox& c) {
    c.DropDown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.listView(); }));
  }

  std::unique_ptr<QWidget> form;
  QvComboBox* combo = nullptr;
  QLineEdit* other = nullptr;
  ComboEvents events;
};

}  // namespace velmora::testing


// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
