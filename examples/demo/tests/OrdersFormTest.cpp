// The demo's form on the sample database: the label under the orders and
// the orders themselves always name the same customer, whether the
// customer was chosen in the list or typed.
#include <QGuiApplication>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include "OrdersForm.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"
#include "SampleDatabase.h"

namespace {

class DemoForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("northwind.sqlite"));
    ASSERT_EQ(qvdemo::buildDatabase(QStringLiteral(QV_DEMO_TEST_SCRIPT), file), QString());
    ASSERT_EQ(qvdemo::openDatabase(QStringLiteral("demo-test"), file), QString());
    form = std::make_unique<qvdemo::OrdersForm>(QStringLiteral("demo-test"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    form.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("demo-test"));
  }

  int ordersOf(const QString& customerId) {
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("demo-test")));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE CustomerID = ?"));
    q.addBindValue(customerId);
    EXPECT_TRUE(q.exec() && q.next());
    return q.value(0).toInt();
  }

  // Keys to the window holding the keyboard focus, as typed.
  static void type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(QGuiApplication::focusWindow(), *c);
  }

  // The label names the customer whose orders the list shows.
  void expectLabelAndOrdersAgree(const QString& id, const QString& name) {
    EXPECT_EQ(form->customers()->Value(), id);
    EXPECT_EQ(form->statusText(), QStringLiteral("%1 order(s) of %2").arg(ordersOf(id)).arg(name));
    EXPECT_EQ(form->orders()->ListCount(), ordersOf(id));
  }

  QTemporaryDir dir;
  std::unique_ptr<qvdemo::OrdersForm> form;
};

TEST_F(DemoForm, TypingAheadShowsNothingOfAnotherCustomerAndTabTakesTheTypedOneOver) {
  velmora::QvComboBox* combo = form->customers();
  combo->setValue(QStringLiteral("ALFKI"));
  form->showOrdersOfChosenCustomer();
  combo->SetFocus();
  combo->editor()->selectAll();
  type("Bo");
  ASSERT_EQ(combo->Text(), "Bon app'");
  // Still typing: the label and the list keep naming the chosen customer.
  expectLabelAndOrdersAgree(QStringLiteral("ALFKI"), QStringLiteral("Alfreds Futterkiste"));
  QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
  expectLabelAndOrdersAgree(QStringLiteral("BONAP"), QStringLiteral("Bon app'"));
}

TEST_F(DemoForm, TypingAheadThenEnterChoosesTheTypedCustomer) {
  velmora::QvComboBox* combo = form->customers();
  combo->setValue(QStringLiteral("ALFKI"));
  combo->SetFocus();
  combo->editor()->selectAll();
  type("Bo");
  QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
  EXPECT_EQ(combo->Text(), "Bon app'");
  expectLabelAndOrdersAgree(QStringLiteral("BONAP"), QStringLiteral("Bon app'"));
}

}  // namespace
