// Private part of QvListBox.
#pragma once

#include <QEvent>
#include <QFont>

#include <cstdint>
#include <optional>

#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvListView.h"
#include "QvMultiColumn/QvOleColor.h"

class QKeyEvent;
class QMouseEvent;

namespace velmora {

class QvListBoxPrivate : public QvListModelHost {
 public:
  explicit QvListBoxPrivate(QvListBox* q);

  // QvListModelHost
  void listPropertyChanged(const QString& name) override;
  void listRowClicked() override;
  std::optional<double> equalSplitTotalTwips() const override;
  bool scrollsSelectionIntoView() const override { return true; }

  void notifyValueIfSelected();
  void applyColours();
  void changeFont(const QFont& font, const QString& name);
  bool keyEvent(QKeyEvent* event);
  bool mouseEvent(QEvent::Type type, QMouseEvent* event);
  void focusChanged(QWidget* old, QWidget* now);
  double twipsPerPixelX() const;
  double twipsPerPixelY() const;

  QvListBox* q;
  QvListView* lst;
  QvListModel model;
  bool borderOn = true;
  bool appearance3D = true;
  bool locked = false;
  std::optional<QFont> assignedFont;
  std::uint32_t backColor = kOleWindowBackground;
  std::uint32_t foreColor = kOleWindowText;
  bool suppressNextClick = false;
  bool redispatching = false;
};

}  // namespace velmora
