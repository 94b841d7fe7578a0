#include "converter/platform/qt/LoginDialog.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "converter/platform/qt/Twips.h"

namespace velmora {

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* addTextBox(QWidget* parent, const char* name, const QRect& place) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  return box;
}

}  // namespace

LoginDialog::LoginDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Login to ODBC Data Source"));
  setModal(true);
  const double dpi = ScreenDotsPerInch(owner != nullptr ? owner : this);
  setFixedSize(TwipsSize(3540, 2535, dpi));

  QLabel* heading = addLabel(this, "Label1", QStringLiteral("Please Login"), TwipsRect(120, 0, 2055, 375, dpi));
  QFont headingFont(QStringLiteral("MS Sans Serif"));
  headingFont.setPointSizeF(13.5);
  heading->setFont(headingFont);
  addLabel(this, "Label2", QStringLiteral("ODBC Data Source Name:"), TwipsRect(120, 600, 1935, 255, dpi));
  addLabel(this, "Label3", QStringLiteral("User ID:"), TwipsRect(120, 1080, 855, 255, dpi));
  addLabel(this, "Label4", QStringLiteral("Password:"), TwipsRect(120, 1560, 855, 255, dpi));

  dsn_ = addTextBox(this, "txtDSN", TwipsRect(2160, 600, 1215, 285, dpi));
  dsn_->setReadOnly(true);
  dsn_->setEnabled(false);
  QPalette grey = dsn_->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    grey.setColor(group, QPalette::Base, QColor(224, 224, 224));
    grey.setColor(group, QPalette::Text, Qt::black);
  }
  dsn_->setPalette(grey);

  userId_ = addTextBox(this, "txtUserID", TwipsRect(1200, 1080, 2175, 285, dpi));
  password_ = addTextBox(this, "txtPassword", TwipsRect(1200, 1560, 2175, 285, dpi));
  password_->setEchoMode(QLineEdit::Password);
  // Every character of the password shows as "*".
  password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

  login_ = new QPushButton(QStringLiteral("Login"), this);
  login_->setObjectName(QStringLiteral("cmdLogin"));
  login_->setGeometry(TwipsRect(1200, 2040, 1095, 375, dpi));
  login_->setDefault(true);
  login_->setAutoDefault(true);
  connect(login_, &QPushButton::clicked, this, &QDialog::accept);

  FitTextsToTheirPlaces();
  userId_->setFocus();
}

namespace {

// How much a text's font must shrink (at most 1) so that the text fits the
// widget's contents rectangle, on one line.
double fitFactor(const QWidget* widget, const QString& text, int margin) {
  const QFontMetricsF metrics(widget->font());
  const QRectF room = QRectF(widget->contentsRect()).adjusted(margin, 0, -margin, 0);
  const double wide = metrics.horizontalAdvance(text), high = metrics.height();
  double factor = 1.0;
  if (wide > room.width()) factor = std::min(factor, room.width() / wide);
  if (high > room.height()) factor = std::min(factor, room.height() / high);
  return factor;
}

QFont scaled(QFont font, double factor) {
  // Whole half points, rounded down, so the text fits after rounding too.
  const double points = std::floor(font.pointSizeF() * factor * 2.0) / 2.0;
  font.setPointSizeF(std::max(points, 1.0));
  return font;
}

}  // namespace

void LoginDialog::FitTextsToTheirPlaces() {
  // The places are fixed in twips; the texts are drawn in the system's
  // font, which may be wider than the form was laid out for. The form's
  // font (and the heading's own) shrinks until the longest text fits.
  for (int round = 0; round < 8; ++round) {
    double formFactor = 1.0, headingFactor = 1.0;
    for (QLabel* label : findChildren<QLabel*>()) {
      const double f = fitFactor(label, label->text(), 0);
      if (label->objectName() == QStringLiteral("Label1")) headingFactor = std::min(headingFactor, f);
      else formFactor = std::min(formFactor, f);
    }
    formFactor = std::min(formFactor, fitFactor(login_, login_->text(), 6));
    if (formFactor >= 1.0 && headingFactor >= 1.0) return;
    if (formFactor < 1.0) {
      setFont(scaled(font(), formFactor));  // every control but the heading uses it
    }
    if (headingFactor < 1.0) {
      QLabel* heading = findChild<QLabel*>(QStringLiteral("Label1"));
      heading->setFont(scaled(heading->font(), headingFactor));
    }
  }
}

void LoginDialog::SetDataSourceName(const QString& dsn) { dsn_->setText(dsn); }
QString LoginDialog::UserId() const { return userId_->text(); }
QString LoginDialog::Password() const { return password_->text(); }

}  // namespace velmora
