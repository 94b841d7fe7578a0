#include "OrdersForm.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "QvMultiColumn/QvSqlDataSource.h"

namespace qvdemo {

OrdersForm::OrdersForm(QString connectionName, QWidget* parent)
    : QWidget(parent),
      connectionName_(std::move(connectionName)),
      cboCustomer_(new velmora::QvComboBox(QStringLiteral("cboCustomer"), this)),
      lstOrders_(new velmora::QvListBox(this)),
      status_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Orders by customer"));
  resize(520, 300);
  auto* caption = new QLabel(QStringLiteral("Customer:"), this);
  caption->setGeometry(16, 18, 80, 21);
  cboCustomer_->setGeometry(100, 18, 300, 21);
  auto* ordersCaption = new QLabel(QStringLiteral("Orders:"), this);
  ordersCaption->setGeometry(16, 54, 80, 21);
  lstOrders_->setGeometry(100, 54, 404, 200);
  status_->setGeometry(16, 266, 488, 21);

  try {
    // Id (hidden, bound), company name (shown in the edit box), city, country.
    cboCustomer_->setColumnCount(4);
    cboCustomer_->setColumnHeads(true);
    cboCustomer_->setColumnWidths(QStringLiteral("0;2.2in;1in;0.8in"));
    cboCustomer_->setBoundColumn(0);
    cboCustomer_->setTextColumn(1);
    cboCustomer_->setListRows(8);
    cboCustomer_->setRowSource(std::make_shared<velmora::QvSqlDataSource>(
        connectionName_,
        QStringLiteral("SELECT CustomerID, CompanyName AS Customer, City, Country FROM Customers "
                       "ORDER BY CompanyName")));

    lstOrders_->setColumnCount(4);
    lstOrders_->setColumnHeads(true);
    lstOrders_->setColumnWidths(QStringLiteral("0.7in;1in;1.6in;0.8in"));
    lstOrders_->setGridLines(true);
  } catch (const velmora::QvError& e) {
    status_->setText(e.description());
  }
  connect(cboCustomer_, &velmora::QvComboBox::Click, this, &OrdersForm::showOrdersOfChosenCustomer);
  connect(cboCustomer_, &velmora::QvComboBox::Change, this, &OrdersForm::showOrdersOfChosenCustomer);
}

void OrdersForm::showOrdersOfChosenCustomer() {
  // Everything shown comes from the selected row: its bound Id picks the
  // orders and its name heads them, so the list and the label always name
  // the same customer (a text still being typed chooses nobody yet).
  const int row = cboCustomer_->ListIndex();
  const QString customerId = row >= 0 ? cboCustomer_->Value() : QString();
  QString customerName;
  try {
    if (row >= 0) customerName = cboCustomer_->List(row, cboCustomer_->TextColumn());
  } catch (const velmora::QvError&) {
  }
  // The customer's id is bound as a parameter, never pasted into the SQL.
  QSqlQuery query(QSqlDatabase::database(connectionName_));
  query.prepare(QStringLiteral(
      "SELECT OrderID AS \"Order\", OrderDate AS Ordered, ShippedDate AS Shipped, Freight "
      "FROM Orders WHERE CustomerID = ? ORDER BY OrderDate"));
  query.addBindValue(customerId);
  if (!query.exec()) {
    status_->setText(query.lastError().text());
    return;
  }
  QStringList fields;
  const QSqlRecord record = query.record();
  for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i);
  velmora::QvRecords rows;
  while (query.next()) {
    QVariantList row;
    for (int i = 0; i < record.count(); ++i) row << query.value(i);
    rows << row;
  }
  try {
    lstOrders_->setRowSource(std::make_shared<velmora::QvMemoryDataSource>(fields, rows));
    status_->setText(customerId.isEmpty() ? QStringLiteral("Choose a customer.")
                                          : QStringLiteral("%1 order(s) of %2").arg(rows.size()).arg(customerName));
  } catch (const velmora::QvError& e) {
    status_->setText(e.description());
  }
}

}  // namespace qvdemo
