// frmLogin: the modal dialog asking for the user ID and password of an ODBC
// data source.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class LoginDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LoginDialog(QWidget* owner = nullptr);

  // Fills txtDSN.
  void SetDataSourceName(const QString& dsn);
  // What was entered; valid after the dialog was accepted (Login pressed).
  QString UserId() const;
  QString Password() const;

 private:
  // Shrinks the form's font, and the heading's, until every label and the
  // button show their whole text on one line in their fixed places.
  void FitTextsToTheirPlaces();

  QLineEdit* dsn_;
  QLineEdit* userId_;
  QLineEdit* password_;
  QPushButton* login_;
};

}  // namespace velmora
