// Private part of QvComboBox.
#pragma once

#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QPointer>

#include <cstdint>
#include <optional>

#include "QvComboBoxParts.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvListView.h"
#include "QvMultiColumn/QvOleColor.h"

class QKeyEvent;
class QScreen;
class QMouseEvent;

namespace velmora {

// Navigation key codes.
namespace keycode {
constexpr short kEnter = 13, kEscape = 27, kUp = 38, kDown = 40, kF4 = 115;
}

class QvComboBoxPrivate : public QvListModelHost {
 public:
  explicit QvComboBoxPrivate(QvComboBox* q);

  // QvListModelHost
  void listPropertyChanged(const QString& name) override;
  void listRowClicked() override;
  std::optional<double> equalSplitTotalTwips() const override;
  bool scrollsSelectionIntoView() const override { return false; }
  void listColumnsRemoved() override;

  // --- the edit text (QvComboBox.cpp) -------------------------------------
  // Selects the row whose TextColumn cell is the edit text (raising Click);
  // false only when no row has it and LimitToList is on. An empty text
  // matches without touching the selection.
  bool MatchTextToRow();
  // Shows the selected row's TextColumn cell and notifies "Value".
  void CommitSelection();
  void CommitAndClose();
  // Selects the row whose TextColumn cell is the edit text when the edit
  // text is not the selected row's (a typed or completed text); raises
  // Click. Nothing when no row has it.
  void takeTypedRowOver();
  // F4, Enter, Esc, Up and Down; other keys do nothing.
  void HandleNavigationKey(short keyCode);
  // Puts a text into the edit box directly (no LimitToList test).
  void putEditText(const QString& text);
  void focusChanged(QWidget* old, QWidget* now);

  // --- keys (QvComboBoxKeys.cpp) -------------------------------------------
  // Each returns whether it consumed the key.
  void editKeyPress(QKeyEvent* event);
  bool editKeyRelease(QKeyEvent* event);
  bool controlKeyPress(QKeyEvent* event);
  bool controlKeyRelease(QKeyEvent* event);
  bool buttonKeyPress(QKeyEvent* event);
  bool dropDownKeyPress(QKeyEvent* event);
  // Keeps the list view's current cell in a shown column of its row, so
  // that its own key handling moves the selection.
  void keepCurrentCellVisible();
  // Runs KeyPress and type-ahead completion for a character of the edit
  // box; returns the character to hand on to the edit box (0: none).
  short autoExpand(short keyAscii);

  // --- drop-down and layout (QvComboBoxDropDown.cpp) -------------------------
  void dropDownClick(QMouseEvent* event);
  void dropDownDoubleClick(QMouseEvent* event);
  void buttonClicked();
  void layoutParts();
  void liftListOut();
  void keepLookingActive(QWidget* window);
  void restoreLook();
  void setListWidthTwips(double twips);
  void setListHeightTwips(double twips);
  // Puts the list below (or above) the control's frame, given in global
  // coordinates, on the frame's screen (QvDropDownPlacement).
  void placeList(const QRect& globalFrame);
  QScreen* screenOf(const QRect& globalFrame) const;
  // The control is now on another screen: parts sized in twips are sized
  // again for its resolution (QvComboBoxScreen.cpp).
  void screenChanged();
  // The form whose surface click closes the drop-down.
  void setFrmParent(QWidget* form);

  // --- appearance (QvComboBoxAppearance.cpp) ---------------------------------
  void applyColours();
  void applyFrame();
  void changeFont(const QFont& editFont, const QFont& listFont, const QString& name);

  // --- units ------------------------------------------------------------------
  double twipsPerPixelX() const;
  double twipsPerPixelY() const;
  int pixelsX(double twips) const;
  int pixelsY(double twips) const;

  QvComboBox* q;
  QFrame* border;
  QvComboEdit* txtEditor;
  QvDropDownButton* btnDownArrow;
  QvListView* lst;  // lstDropDown
  QvListModel model;

  bool droppedDown = false;
  std::int16_t storedListHeight = 0;
  std::int16_t storedListWidth = 0;
  std::int16_t textColumn = 0;
  bool autoExpandOn = false;
  bool limitToList = false;
  bool locked = false;
  int maxLength = 0;
  int textAlign = 0;
  short appearance = 1;
  short borderStyle = 1;
  std::optional<QFont> assignedFont;
  std::uint32_t backColor = kOleWindowBackground;
  std::uint32_t foreColor = kOleWindowText;
  bool bareButton = false;
  // The resolution the parts were last sized for.
  int partsDpiX = 96, partsDpiY = 96;
  bool listLifted = false;
  // The row selected when the list opened, and whether the user has moved
  // the list's selection since without it being taken over: closing without
  // taking it over puts the selection back, so Value keeps agreeing with
  // the edit text.
  int rowAtOpen = -1;
  bool listMoved = false;
  void restoreUntakenSelection();

  QPointer<QWidget> frmParent;
  // The window kept looking active while the list is shown, and its
  // palette as it was.
  QPointer<QWidget> keptActive;
  QPalette keptPalette;
  bool keptHadOwnPalette = false;
};

}  // namespace velmora
