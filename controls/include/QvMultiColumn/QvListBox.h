// QvListBox: an always-visible list of rows in several columns, filled from
// a ";"-separated value list (RowValueList) or from a data source
// (RowSource). The list view `lst` fills the whole control.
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

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class PropertyBag;
class QvListModel;
class QvListView;
class QvListBoxPrivate;

class QVMULTICOLUMN_EXPORT QvListBox : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int ColumnCount READ ColumnCount WRITE setColumnCount)
  Q_PROPERTY(bool ColumnHeads READ ColumnHeads WRITE setColumnHeads)
  Q_PROPERTY(QString ColumnWidths READ ColumnWidths WRITE setColumnWidths)
  Q_PROPERTY(QString RowValueList READ RowValueList WRITE setRowValueList)
  Q_PROPERTY(velmora::QvDataSourcePtr RowSource READ RowSource WRITE setRowSource)
  Q_PROPERTY(int ListCount READ ListCount)
  Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)
  Q_PROPERTY(short BoundColumn READ BoundColumn WRITE setBoundColumn)
  Q_PROPERTY(QString Value READ Value WRITE setValue USER true)
  Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
  Q_PROPERTY(short SortKey READ SortKey WRITE setSortKey)
  Q_PROPERTY(int SortOrder READ SortOrder WRITE setSortOrder)
  Q_PROPERTY(bool GridLines READ GridLines WRITE setGridLines)
  Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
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

 public:
  explicit QvListBox(QWidget* parent = nullptr);
  ~QvListBox() override;

  // --- persistence (the bag: <QvMultiColumn/automation/PropertyBag.h>) ---
  // Initialisation of a new control: one column. The constructor runs it.
  Q_INVOKABLE void InitNew();
  // Loads the design-time properties a container saved: Appearance,
  // BackColor, BorderStyle, BoundColumn, ColumnCount, ColumnHeads,
  // ColumnWidths, Enabled, Font, ForeColor, GridLines, Locked, RowValueList,
  // Sorted, SortKey and SortOrder, in that order, then gives the list view
  // its frame (ApplyBorder). A property the bag lacks takes its default
  // (Font: the current font); a value that fails is passed over and loading
  // goes on. Never throws.
  void ReadProperties(const PropertyBag& bag);
  // Saves the same properties in the same order, each left out when it
  // equals its default; Font is always written. A failure of the bag
  // (AutomationError) reaches the caller.
  void WriteProperties(PropertyBag& bag) const;

  // --- the shared list ----------------------------------------------------
  int ColumnCount() const;
  void setColumnCount(int count);
  bool ColumnHeads() const;
  void setColumnHeads(bool on);
  QString ColumnWidths() const;
  // Widths in twips (or with "cm", "in", '"'), ";"-separated; 0 hides a
  // column, an empty or negative entry gives one inch. An empty text shares
  // the control's width equally among the columns.
  void setColumnWidths(const QString& widths);
  QString RowValueList() const;
  void setRowValueList(const QString& values);
  QvDataSourcePtr RowSource() const;
  // Stores the source (no PropertyChanged) and requeries.
  void setRowSource(QvDataSourcePtr source);
  int ListCount() const;
  int ListIndex() const;
  // A row in range is selected, Click raised and "Value" notified; anything
  // else clears the selection without an event.
  void setListIndex(int row);
  short BoundColumn() const;
  void setBoundColumn(short column);
  // The selected row's bound value, or empty text without a selection.
  QString Value() const;
  // Selects the row whose BoundColumn cell is value (no Click), or, with a
  // negative BoundColumn, sets ListIndex to value as a number (type
  // mismatch, error 13, for a non-number). Notifies "Value".
  void setValue(const QString& value);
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
  Q_INVOKABLE void Clear();
  Q_INVOKABLE int FindItem(const QString& str, short col = 0, short startRow = 0, bool partial = true) const;
  Q_INVOKABLE void Requery();
  Q_INVOKABLE void SetFocus();

  // --- appearance ---------------------------------------------------------
  // 1 (3-D) or 0 (flat); any non-zero value sets 3-D.
  short Appearance() const;
  void setAppearance(short value);
  // 1 (fixed single) or 0 (none); any non-zero value sets single.
  short BorderStyle() const;
  void setBorderStyle(short value);
  // Gives the list view the frame that Appearance and BorderStyle describe.
  Q_INVOKABLE void ApplyBorder();
  bool Locked() const;
  void setLocked(bool locked);
  bool Enabled() const;
  void setEnabledProperty(bool enabled);
  // OLE colours (see QvOleColor.h) of the list's background and text.
  uint BackColor() const;
  void setBackColor(uint color);
  uint ForeColor() const;
  void setForeColor(uint color);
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
  bool FontStrikethru() const;
  void setFontStrikethru(bool on);
  bool FontUnderline() const;
  void setFontUnderline(bool on);

  // The list view and the model, for hosts and persistence.
  QvListView* listView() const;
  QvListModel& model() const;

 signals:
  void PropertyChanged(const QString& name);
  // Part of the event interface; the list box never raises it.
  void Change();
  void Click();
  void DblClick();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  // Button and Shift as bits (see QvKeys.h); x and y in twips.
  void MouseDown(short& Button, short& Shift, float& x, float& y);
  void MouseMove(short& Button, short& Shift, float& x, float& y);
  void MouseUp(short& Button, short& Shift, float& x, float& y);
  void Validate(bool& Cancel);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class QvListBoxPrivate;
  std::unique_ptr<QvListBoxPrivate> d;
};

}  // namespace velmora
