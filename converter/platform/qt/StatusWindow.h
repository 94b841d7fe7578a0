// frmConvertLyt: the status window of a conversion run, one centred label
// (txtStatus) that shows the latest log message.
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class StatusWindow : public QWidget {
  Q_OBJECT

 public:
  explicit StatusWindow(QWidget* parent = nullptr);

  // Shows text (CR LF pairs make several lines) and repaints at once.
  void ShowMessage(const QString& text);
  QLabel* StatusLabel() const { return status_; }

 private:
  QLabel* status_;
};

}  // namespace velmora
