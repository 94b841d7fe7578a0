#include "converter/platform/qt/StatusWindow.h"

#include <QLabel>

#include "converter/platform/qt/Twips.h"

namespace velmora {

StatusWindow::StatusWindow(QWidget* parent) : QWidget(parent), status_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmConvertLyt"));
  setWindowTitle(QStringLiteral("Converting Report Files"));
  const double dpi = ScreenDotsPerInch(this);
  setFixedSize(TwipsSize(4680, 3195, dpi));

  status_->setObjectName(QStringLiteral("txtStatus"));
  status_->setGeometry(TwipsRect(240, 1080, 3975, 975, dpi));
  status_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  status_->setWordWrap(true);
  // Messages carry names from the input files: never read them as markup.
  status_->setTextFormat(Qt::PlainText);
}

void StatusWindow::ShowMessage(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  status_->setText(lines);
  repaint();
}

}  // namespace velmora
