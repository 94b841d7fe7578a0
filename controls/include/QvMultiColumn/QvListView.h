// The list view the controls keep their rows in: a QTreeView in report view
// (one level of items, one heading per column) over an item model of its own
// that stores each row once, as one compact block of text, with the
// operations the controls need of a list view. No object exists per row or
// per cell; the view asks the model for the texts of the rows it paints.
//
// Items are counted from 1. Column 0 holds an item's own text, columns 1 and
// up its cells ("sub-items"); a cell that was never written reads as empty
// text. Column widths are kept in twips (1/1440 inch) and shown with the
// screen's logical resolution (15 twips a pixel at 96 dpi). A position that
// does not exist fails with the index error (QvError 35600).
#pragma once

#include <QString>
#include <QStringList>
#include <QTreeView>

#include <optional>
#include <vector>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QvListItemModel;

class QVMULTICOLUMN_EXPORT QvListView : public QTreeView {
  Q_OBJECT

 public:
  // Width of a column appended without one: one inch.
  static constexpr double kDefaultColumnWidthTwips = 1440.0;

  explicit QvListView(QWidget* parent = nullptr);
  ~QvListView() override;

  // --- items --------------------------------------------------------------
  int itemCount() const;
  // Adds an item with the text and returns its position. Without a position
  // the item goes last, or, while sorted, where the sort order puts it; a
  // position from 1 to itemCount() + 1 inserts it there.
  int addItem(const QString& text, std::optional<int> position = std::nullopt);
  // Adds an item with its text (texts[0]) and cells (texts[1..]) in one step;
  // same placement rule as addItem.
  int addItemWithCells(const QStringList& texts);
  void removeItem(int position);
  void clearItems();
  QString itemText(int position) const;
  void setItemText(int position, const QString& text);
  // Cell `column` (1 .. columnHeaderCount() - 1) of an item.
  QString subItem(int position, int column) const;
  void setSubItem(int position, int column, const QString& text);
  // All texts of an item: its own and its cells (unwritten trailing cells
  // left out).
  QStringList itemTexts(int position) const;
  // The model index of an item (column 0) at a position (1-based), or the
  // index error.
  QModelIndex listItem(int position) const;
  // Position of the item of a model index of this list, or 0.
  int positionOf(const QModelIndex& index) const;
  // The stored form of an item's texts (texts[0] and its cells), for
  // appendRowBlocks.
  static QString makeRowBlock(const QStringList& texts);
  // Appends items made by makeRowBlock (or QvRowStore::makeRow) in one
  // step: last, or, while sorted, in sort order (equal texts keep their
  // order of arrival). Returns the number of items added.
  int appendRowBlocks(std::vector<QString>&& blocks);

  // --- column headings ----------------------------------------------------
  int columnHeaderCount() const;
  // Appends a heading with a key and text, kDefaultColumnWidthTwips wide.
  void addColumnHeader(const QString& key, const QString& text);
  // Removes the heading at a position (1-based); the cells to its right move
  // one column left.
  void removeColumnHeader(int position);
  void clearColumnHeaders();
  QString columnHeaderKey(int position) const;
  QString columnHeaderText(int position) const;
  void setColumnHeaderText(int position, const QString& text);
  double columnHeaderWidth(int position) const;  // twips
  void setColumnHeaderWidth(int position, double twips);

  // --- selection ----------------------------------------------------------
  // Position of the selected item, or 0 when none is selected.
  int selectedPosition() const;
  // Makes the item the only selected one (and the current one).
  void selectItem(int position);
  void clearItemSelection();
  void scrollItemIntoView(int position);

  // --- view settings ------------------------------------------------------
  bool hideColumnHeaders() const;
  void setHideColumnHeaders(bool hide);
  bool sorted() const { return sorted_; }
  void setSorted(bool sorted);
  int sortKey() const { return sortKey_; }
  void setSortKey(int column);
  // 0 ascending, 1 descending; anything else is refused (error 380).
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order);
  // Orders the items by the sort key now (while sorted).
  void resort();
  bool gridLines() const { return gridLines_; }
  void setGridLines(bool on);
  // Frame: appearance 0 flat / 1 3-D, border style 0 none / 1 fixed single.
  int appearance() const { return appearance_; }
  void setAppearance(int appearance);
  int borderStyle() const { return borderStyle_; }
  void setBorderStyle(int style);

  // --- search -------------------------------------------------------------
  // First item, from position start on, whose text equals text (partial:
  // starts with it), ignoring case; 0 when none. The search does not wrap.
  int findItem(const QString& text, int start = 1, bool partial = false) const;
  // First item, from position start on, whose cell `column` (taken whole,
  // or cut to text's length when partial) equals text ignoring case; 0 when
  // none. A column outside the headings is the index error.
  int findInColumn(const QString& text, int column, int start = 1, bool partial = false) const;

  // --- units --------------------------------------------------------------
  // With the logical resolution of the screen the view is on; widths are
  // shown again in pixels when the view moves to a screen with another.
  double twipsPerPixelX() const;
  double twipsPerPixelY() const;
  // Shows the twips widths again with the current screen's resolution.
  void reapplyColumnWidths();

  QvListItemModel* listModel() const { return model_; }

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool event(QEvent* event) override;

 private:
  void checkItemPosition(int position, int allowedExtra = 0) const;
  void checkColumnPosition(int position) const;
  void applyColumnPixelWidth(int column);
  void onSectionResized(int column, int oldSize, int newSize);
  void applyFrame();
  int sortedInsertPosition(const QString& keyText) const;

  QvListItemModel* model_;
  std::vector<double> widthsTwips_;
  std::vector<QString> keys_;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = 0;
  bool gridLines_ = false;
  int appearance_ = 1;
  int borderStyle_ = 0;
  bool settingWidth_ = false;
  double appliedDpiX_ = 0;
};

}  // namespace velmora
