// The demo's form: choosing a customer in the combo box lists that
// customer's orders in the list box.
#pragma once

#include <QLabel>
#include <QWidget>

namespace velmora {
class QvComboBox;
class QvListBox;
}  // namespace velmora

namespace qvdemo {

class OrdersForm : public QWidget {
  Q_OBJECT
 public:
  // connectionName: an open Qt SQL connection to the sample database.
  explicit OrdersForm(QString connectionName, QWidget* parent = nullptr);

  velmora::QvComboBox* customers() const { return cboCustomer_; }
  velmora::QvListBox* orders() const { return lstOrders_; }
  // The line under the list: how many orders of which customer.
  QString statusText() const { return status_->text(); }

  // Fills the list box with the orders of the customer chosen in the combo
  // box (none when no customer is chosen).
  void showOrdersOfChosenCustomer();

 private:
  QString connectionName_;
  velmora::QvComboBox* cboCustomer_;
  velmora::QvListBox* lstOrders_;
  QLabel* status_;
};

}  // namespace qvdemo
