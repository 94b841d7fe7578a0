// The multi-column list both controls share: column count, headings and
// widths, the ";"-separated value list, rows and cells, the selection, the
// bound column, searching, sorting and grid lines, and filling from a data
// source. It keeps nothing but its own settings; rows, cells, headings and
// selection live in the control's list view.
//
// Rows are counted from 0 in their current order (list-view item r + 1);
// columns from 0, column 0 being the row's text. The control that owns the
// model receives its notifications and events through QvListModelHost.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/QvListView.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// What the model asks of the control that owns it.
class QVMULTICOLUMN_EXPORT QvListModelHost {
 public:
  virtual ~QvListModelHost();
  // A property changed; name is the property's own ("Column" for a cell).
  virtual void listPropertyChanged(const QString& name) = 0;
  // SelectRowAndNotify selected a row: raise the control's Click event.
  virtual void listRowClicked() = 0;
  // The total width, in twips, that an empty ColumnWidths shares equally
  // among the columns; none leaves the widths as they are.
  virtual std::optional<double> equalSplitTotalTwips() const = 0;
  // Whether SelectRow scrolls the selected row into view.
  virtual bool scrollsSelectionIntoView() const = 0;
  // ColumnCount removed columns.
  virtual void listColumnsRemoved() {}
};

class QVMULTICOLUMN_EXPORT QvListModel {
 public:
  QvListModel(QvListView& view, QvListModelHost& host);

  QvListView& view() const { return view_; }

  // --- columns ------------------------------------------------------------
  int ColumnCount() const;
  // Adds columns (empty headings, default width) or removes the last ones;
  // 0 means the field count of the last fill. Sets RequeryPending unless
  // columns were removed. Negative counts are refused (error 380).
  void setColumnCount(int count);
  bool ColumnHeads() const { return columnHeads_; }
  // Stores the flag and shows or hides the heading row.
  void setColumnHeads(bool on);
  // Whether the list view hides its headings (normally !ColumnHeads; true
  // after a fill from an empty source).
  bool HideHeadings() const { return hideHeadings_; }
  void setHideHeadings(bool hide);
  QString ColumnWidths() const { return columnWidths_; }
  void setColumnWidths(const QString& widths);
  // Applies ColumnWidths to the columns, or, when it is empty, shares the
  // host's total equally (halves to even). Errors: overflow (6) for an entry
  // beyond 16 bits (the columns before it keep their new widths), division
  // by zero (11) for an equal split with no columns.
  void ApplyColumnWidths();

  // --- rows and cells -----------------------------------------------------
  QString RowValueList() const { return rowValueList_; }
  // Stores the text and rebuilds the rows from its values (headings first
  // while ColumnHeads is on). Cells are written through setList ("Column").
  void setRowValueList(const QString& values);
  // Cell text; a negative row means the selected row (empty text when none).
  QString List(int row, int col) const;
  // Writes a cell (a negative row: the selected row, or nothing when none)
  // and notifies "Column".
  void setList(int row, int col, const QString& text);
  QString Column(int col, int row = -1) const { return List(row, col); }
  int ListCount() const;
  int ListIndex() const;
  // The bound value of a row: its BoundColumn cell, or, with a negative
  // BoundColumn, the row number as decimal text.
  QString ItemData(int row) const;
  std::int16_t BoundColumn() const { return boundColumn_; }
  void setBoundColumn(std::int16_t column);
  // Adds a row and returns its number. index, when given, is the list
  // view's own 1-based item position to insert at.
  int AddItem(const QString& text, std::optional<int> index = std::nullopt);
  // AddItem as the controls' late-bound form takes it: an index that is
  // missing (invalid or null) appends; one that is no number is a type
  // mismatch (13).
  int AddItemFromVariant(const QString& text, const QVariant& index);
  void RemoveItem(int row);
  // Removes all rows; columns and headings stay.
  void Clear();

  // --- search -------------------------------------------------------------
  // First row from startRow whose column col equals str (partial: starts
  // with it), ignoring case; -1 when none or when startRow is not less than
  // ListCount. A negative startRow fails with the index error.
  int FindItem(const QString& str, std::int16_t col = 0, std::int16_t startRow = 0, bool partial = true) const;
  // FindItem(str, col, 0, false).
  int FindRow(const QString& str, int col) const;

  // --- sorting and grid lines ---------------------------------------------
  bool Sorted() const;
  void setSorted(bool on);
  std::int16_t SortKey() const;
  void setSortKey(std::int16_t column);
  int SortOrder() const;
  void setSortOrder(int order);
  bool GridLines() const;
  void setGridLines(bool on);

  // --- selection ----------------------------------------------------------
  void ClearSelection();
  void SelectRow(int row);
  // SelectRow, then the host's Click.
  void SelectRowAndNotify(int row);

  // --- data source --------------------------------------------------------
  QvDataSourcePtr RowSource() const { return rowSource_; }
  // Stores the source (notifying nothing) and requeries.
  void setRowSource(QvDataSourcePtr source);
  // Rebuilds the list from RowSource; nothing when there is none.
  void Requery();
  // Rebuilds columns and rows from a recordset. Errors 94 are passed over
  // (the value reads as empty); any other error ends the fill and is thrown
  // on, what was done staying done. More than 32,767 fields fail with the
  // overflow error, and so do more than 32,767 records unless LargeLists is
  // on. The rows are read and added in batches; between batches the
  // program's pending events other than user input are processed, so its
  // windows repaint (showing the rows so far) and its timers run while a
  // large fill goes on. A fill started from such an event replaces this
  // one, which then stops.
  void FillFromRecordset(QvRecordset* recordset);

  // Whether a fill takes more than 32,767 records (up to 2^31 - 1). Off by
  // default, as Access lists are; a setting of the program, not saved with
  // the properties.
  bool LargeLists() const { return largeLists_; }
  void setLargeLists(bool on) { largeLists_ = on; }
  // Rows a fill reads before it adds them to the list and lets events run.
  static constexpr int kFillBatchRows = 4096;

  bool RequeryPending() const { return requeryPending_; }
  void setRequeryPending(bool pending) { requeryPending_ = pending; }
  std::int16_t SourceFieldCount() const { return sourceFieldCount_; }

 private:
  int itemOf(int row) const;  // list-view position of a row, or the index error
  int resolveRow(int row) const;  // -1 stays -1 when nothing is selected
  void notify(const QString& name) { host_.listPropertyChanged(name); }

  QvListView& view_;
  QvListModelHost& host_;
  bool columnHeads_ = false;
  bool hideHeadings_ = true;
  QString columnWidths_;
  QString rowValueList_;
  std::int16_t boundColumn_ = 0;
  std::int16_t sourceFieldCount_ = 0;
  bool requeryPending_ = false;
  bool largeLists_ = false;
  // Counts fills begun, so a fill can tell that another replaced it.
  unsigned fillGeneration_ = 0;
  QvDataSourcePtr rowSource_;
};

}  // namespace velmora
