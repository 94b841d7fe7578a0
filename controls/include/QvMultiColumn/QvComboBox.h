// QvComboBox: a combo box whose list has several columns. An edit box shows
// the chosen row's text (or what the user types), a small button opens the
// list, and the list itself (the control's list view) floats below the edit
// box in a tool window of its own while it is dropped down.
//
// The rows, columns, headings, widths, bound column and searching are the
// shared list model's (QvListModel.h); this class adds the edit text and its
// link to the selected row (Text, Value, TextColumn, LimitToList), type-ahead
// completion (AutoExpand), keyboard handling, the drop-down and the layout of
// its parts.
//
// Every property is also a Q_PROPERTY under its own name, and every property
// set emits PropertyChanged(name). Events are signals whose arguments are
// references: a handler connected directly (the default on the control's
// thread) may change KeyCode, KeyAscii or Cancel and the control acts on the
// changed value. Failures throw velmora::QvError (number, source,
// description).
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace velmora {

class PropertyBag;
class QvListModel;
class QvListView;
class QvComboBoxPrivate;

class QVMULTICOLUMN_EXPORT QvComboBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE setText)
  Q_PROPERTY(QString Value READ Value WRITE setValue USER true)
  Q_PROPERTY(short TextColumn READ TextColumn WRITE setTextColumn)
  Q_PROPERTY(bool AutoExpand READ AutoExpand WRITE setAutoExpand)
  Q_PROPERTY(bool LimitToList READ LimitToList WRITE setLimitToList)
  Q_PROPERTY(int ListRows READ ListRows WRITE setListRows)
  Q_PROPERTY(int ListWidth READ ListWidth WRITE setListWidth)
  Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
  Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
  Q_PROPERTY(int SelStart READ SelStart WRITE setSelStart)
  Q_PROPERTY(int SelLength READ SelLength WRITE setSelLength)
  Q_PROPERTY(QString SelText READ SelText WRITE setSelText)
  Q_PROPERTY(int TextAlign READ TextAlign WRITE setTextAlign)
  Q_PROPERTY(int ColumnCount READ ColumnCount WRITE setColumnCount)
  Q_PROPERTY(bool ColumnHeads READ ColumnHeads WRITE setColumnHeads)
  Q_PROPERTY(QString ColumnWidths READ ColumnWidths WRITE setColumnWidths)
  Q_PROPERTY(QString RowValueList READ RowValueList WRITE setRowValueList)
  Q_PROPERTY(velmora::QvDataSourcePtr RowSource READ RowSource WRITE setRowSource)
  Q_PROPERTY(int ListCount READ ListCount)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
  Q_PROPERTY(short BoundColumn READ BoundColumn WRITE setBoundColumn)
  Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
  Q_PROPERTY(short SortKey READ SortKey WRITE setSortKey)
  Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)
  Q_PROPERTY(bool GridLines READ GridLines WRITE setGridLines)
  Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
  Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(QFont Font READ Font WRITE setFontProperty)
  Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
  Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
  Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
  Q_PROPERTY(float FontSize READ FontSize WRITE setFontSize)
  Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE setFontStrikethru)
  Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
  Q_PROPERTY(bool DroppedDown READ DroppedDown)

 public:
  // A new control (see InitNew) without a name.
  explicit QvComboBox(QWidget* parent = nullptr);
  // A new control named `name` (its objectName); InitNew shows the name as
  // its text when a row has it.
  explicit QvComboBox(const QString& name, QWidget* parent = nullptr);
  ~QvComboBox() override;

  // Initialisation of a new control: AutoExpand and LimitToList on, one
  // column, then Text = objectName() (refused by LimitToList while no row
  // has that text). Each step that fails is passed over. The constructors
  // run it; a container that names the control later may run it again.
  Q_INVOKABLE void InitNew();

  // --- persistence (the bag: <QvMultiColumn/automation/PropertyBag.h>) ---
  // Loads the design-time properties a container saved: Appearance,
  // AutoExpand, BackColor, BorderStyle, BoundColumn, ColumnCount,
  // ColumnHeads, ColumnWidths, TextColumn, Enabled, Font, ForeColor,
  // GridLines, LimitToList, ListRows, ListWidth, Locked, MaxLength,
  // RowValueList, Sorted, SortKey, SortOrder, Text and TextAlign, in that
  // order. A property the bag lacks takes its default (Font: the current
  // font; Text: stays as it is); a value that fails is passed over and
  // loading goes on. Never throws.
  void ReadProperties(const PropertyBag& bag);
  // Saves the same properties in the same order, each left out when it
  // equals its default; Text and Font are always written. A failure of the
  // bag (AutomationError) reaches the caller.
  void WriteProperties(PropertyBag& bag) const;

  // --- the edit text ------------------------------------------------------
  QString Text() const;
  // Puts the text into the edit box; an empty text clears the selection,
  // any other selects the row whose TextColumn cell equals it (ignoring
  // case, raising Click). With LimitToList on and no such row the old text
  // comes back. Notifies "Text".
  void setText(const QString& text);
  // The selected row's bound value (ItemData), or the edit text when no row
  // is selected.
  QString Value() const;
  // With a negative BoundColumn: ListIndex = value as a whole number (type
  // mismatch, error 13, for a non-number; overflow, 6, beyond 32 bits).
  // Otherwise selects the row whose BoundColumn cell equals value (no
  // Click) and shows its TextColumn cell, or, when none has it, sets Text
  // to value. Notifies "Value".
  void setValue(const QString& value);
  short TextColumn() const;
  void setTextColumn(short column);
  bool AutoExpand() const;
  void setAutoExpand(bool on);
  bool LimitToList() const;
  // Stores the flag; a text that then matches no row is emptied.
  void setLimitToList(bool on);
  bool Locked() const;
  void setLocked(bool locked);
  // 0 means no limit; negative values are refused (error 380).
  int MaxLength() const;
  void setMaxLength(int length);
  // The edit box's selection: start (the caret when nothing is selected),
  // length and text. Negative values are refused (error 380); values past
  // the end are cut to the text. No change notification.
  int SelStart() const;
  void setSelStart(int start);
  int SelLength() const;
  void setSelLength(int length);
  QString SelText() const;
  void setSelText(const QString& text);
  // 0 left, 1 right, 2 centre; anything else is refused (error 380).
  int TextAlign() const;
  void setTextAlign(int align);

  // --- the drop-down ------------------------------------------------------
  // Rows the drop-down shows, kept as a height in twips (0: automatic).
  // Reading back derives the rows from the stored height, which includes
  // the heading row, the frame and any scroll bar.
  int ListRows() const;
  void setListRows(int rows);
  // Width of the drop-down in twips (0: automatic); overflow (6) beyond
  // 16 bits.
  int ListWidth() const;
  void setListWidth(int twips);
  bool DroppedDown() const;
  // Opens the drop-down below the edit box. Each step that fails is
  // passed over.
  Q_INVOKABLE void DropDown();
  // Closes the drop-down; with keepFocus the edit box takes the focus.
  Q_INVOKABLE void HideDropDown(bool keepFocus = false);
  // Focuses the edit box when it is visible.
  Q_INVOKABLE void SetFocus();

  // --- the shared list ----------------------------------------------------
  int ColumnCount() const;
  void setColumnCount(int count);
  bool ColumnHeads() const;
  void setColumnHeads(bool on);
  QString ColumnWidths() const;
  // Widths in twips (or with "cm", "in", '"'), ";"-separated; 0 hides a
  // column, an empty or negative entry gives one inch. An empty text shares
  // ListWidth equally among the columns (nothing changes while it is 0).
  void setColumnWidths(const QString& widths);
  QString RowValueList() const;
  void setRowValueList(const QString& values);
  QvDataSourcePtr RowSource() const;
  // Stores the source (no PropertyChanged) and requeries.
  void setRowSource(QvDataSourcePtr source);
  int ListCount() const;
  int ListIndex() const;
  // A row in range is selected (Click) and its TextColumn cell shown
  // ("Value" notified); anything else sets Text to empty text.
  void setListIndex(int row);
  short BoundColumn() const;
  void setBoundColumn(short column);
  bool Sorted() const;
  void setSorted(bool on);
  short SortKey() const;
  void setSortKey(short column);
  int SortOrder() const;
  void setSortOrder(int order);
  bool GridLines() const;
  void setGridLines(bool on);

  Q_INVOKABLE QString List(int row, int col) const;
  Q_INVOKABLE void setList(int row, int col, const QString& text);
  Q_INVOKABLE QString Column(int col, int row = -1) const;
  Q_INVOKABLE QString ItemData(int row) const;
  // Adds a row; Index, when given, is the 1-based list position to insert at.
  Q_INVOKABLE int AddItem(const QString& Val, const QVariant& Index = QVariant());
  Q_INVOKABLE void RemoveItem(int Index);
  // Removes all rows and empties the edit box.
  Q_INVOKABLE void Clear();
  Q_INVOKABLE int FindItem(const QString& str, short col = 0, short startRow = 0, bool partial = true) const;
  Q_INVOKABLE void Requery();

  // --- appearance ---------------------------------------------------------
  // The frame around the edit box and the button: 1 (3-D) or 0 (flat), and
  // 1 (fixed single) or 0 (none); other values are refused (error 380).
  short Appearance() const;
  void setAppearance(short value);
  short BorderStyle() const;
  void setBorderStyle(short value);
  // The control's, the edit box's and the button's enabled state.
  bool Enabled() const;
  void setEnabledProperty(bool enabled);
  // OLE colours (see QvOleColor.h) of the edit box and the drop-down.
  uint BackColor() const;
  void setBackColor(uint color);
  uint ForeColor() const;
  void setForeColor(uint color);
  // The edit box's font. Assigning one also sets the drop-down's and the
  // control's and decides the row unit of ListRows.
  QFont Font() const;
  void setFontProperty(const QFont& font);
  bool FontBold() const;
  void setFontBold(bool on);
  bool FontItalic() const;
  void setFontItalic(bool on);
  QString FontName() const;
  void setFontName(const QString& name);
  float FontSize() const;
  void setFontSize(float points);
  // Edit box only.
  bool FontStrikethru() const;
  void setFontStrikethru(bool on);
  bool FontUnderline() const;
  void setFontUnderline(bool on);

  // --- sizing (twips, 16-bit; overflow, error 6, beyond 32,767) ------------
  // Sum of the column widths plus one pixel.
  int SumColumnWidths() const;
  // SumColumnWidths, plus room for a vertical scroll bar when the
  // drop-down is lower than all its rows need.
  int NeededListWidth() const;
  // Height of the drop-down for all rows, or for rowsHeight twips of rows
  // when given: heading row, frame and room for a horizontal scroll bar
  // included.
  int ListHeightFor(std::optional<double> rowsHeight = std::nullopt) const;
  // Gives the drop-down the height of all its rows, at most 600 pixels.
  void AutoSizeListHeight();

  // --- parts, for hosts, persistence and tests -----------------------------
  QvListView* listView() const;  // lstDropDown
  QvListModel& model() const;
  QLineEdit* editor() const;        // txtEditor
  QPushButton* dropButton() const;  // btnDownArrow
  QFrame* frame() const;            // border

 signals:
  void PropertyChanged(const QString& name);
  void Change();
  void Click();
  void DblClick();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void Validate(bool& Cancel);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class QvComboBoxPrivate;
  std::unique_ptr<QvComboBoxPrivate> d;
};

}  // namespace velmora
