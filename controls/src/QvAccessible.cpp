#include "QvAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "QvListItemModel.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListView.h"

namespace velmora {

namespace {

// --- the list view as a table --------------------------------------------------------

class QvAccessibleListView;

// One cell, or one column heading (row -1), of a list view.
class QvAccessibleCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  QvAccessibleCell(QvListView* view, int row, int column) : view_(view), row_(row), column_(column) {}

  bool isValid() const override {
    return view_ && row_ >= -1 && row_ < view_->itemCount() && column_ >= 0 && column_ < view_->columnHeaderCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
    if (row_ < 0) return view_->columnHeaderText(column_ + 1);
    return view_->listModel()->text(row_, column_);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    if (row_ < 0) {
      QHeaderView* h = view_->header();
      if (h->isHidden()) return {};
      const QRect r(h->sectionViewportPosition(column_), 0, h->sectionSize(column_), h->height());
      return QRect(h->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    const QRect r = view_->visualRect(view_->listModel()->index(row_, column_));
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const bool hiddenColumn = view_->header()->isSectionHidden(column_);
    if (row_ < 0) {
      s.invisible = view_->isHeaderHidden() || hiddenColumn;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.focused = view_->hasFocus() && view_->currentIndex().row() == row_;
    s.active = view_->currentIndex().row() == row_;
    const QRect visible = view_->viewport()->rect();
    const QRect r = view_->visualRect(view_->listModel()->index(row_, column_));
    s.invisible = hiddenColumn || !view_->isVisible();
    s.offscreen = !visible.intersects(r);
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override {
    return row_ >= 0 && isValid() && view_->selectionModel()->isRowSelected(row_, QModelIndex());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  QPointer<QvListView> view_;
  int row_, column_;
};

class QvAccessibleListView : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit QvAccessibleListView(QvListView* view) : QAccessibleWidget(view, QAccessible::Table) {}
  ~QvAccessibleListView() override { forgetCells(); }

  QvListView* view() const { return static_cast<QvListView*>(widget()); }
  int columns() const { return view()->columnHeaderCount(); }

  // Children: the headings, then the cells row after row.
  int childCount() const override { return columns() * (view()->itemCount() + 1); }
  QAccessibleInterface* child(int index) const override {
    const int c = columns();
    if (index < 0 || c == 0 || index >= childCount()) return nullptr;
    return cell(index / c - 1, index % c);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || child->parent() != this) return -1;
    const QAccessibleTableCellInterface* cellIface = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cellIface) return -1;
    return (cellIface->rowIndex() + 1) * columns() + cellIface->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint p = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex i = view()->indexAt(p);
    if (i.isValid()) return cell(i.row(), i.column());
    return nullptr;
  }
  // While the list has the focus, its current cell (the first shown cell
  // of the current row): what a screen reader reads when the list itself is
  // notified as focused, as when the drop-down opens.
  QAccessibleInterface* focusChild() const override {
    const QModelIndex current = view()->currentIndex();
    if (!view()->hasFocus() || !current.isValid()) return nullptr;
    return cell(current.row(), current.column());
  }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Name) {
      // A drop-down or list box without a name of its own: its control's.
      for (QObject* o = view()->parent(); o && s.isEmpty(); o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o)) s = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return cell(row, column);
  }
  int selectedCellCount() const override { return selectedRowCount() * columns(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int r : selectedRows())
      for (int c = 0; c < columns(); ++c) cells << cell(r, c);
    return cells;
  }
  QString columnDescription(int column) const override {
    return column >= 0 && column < columns() ? view()->columnHeaderText(column + 1) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
  int columnCount() const override { return columns(); }
  int rowCount() const override { return view()->itemCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (const QModelIndex& i : view()->selectionModel()->selectedRows()) rows << i.row();
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override { return view()->selectionModel()->isRowSelected(row, QModelIndex()); }
  bool selectRow(int row) override {
    if (row < 0 || row >= rowCount()) return false;
    view()->selectItem(row + 1);
    return true;
  }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override {
    if (!isRowSelected(row)) return false;
    view()->clearItemSelection();
    return true;
  }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

  QAccessibleInterface* cell(int row, int column) const {
    const int key = (row + 1) * columns() + column;
    if (auto it = cells_.constFind(key); it != cells_.constEnd()) {
      QAccessibleInterface* known = QAccessible::accessibleInterface(*it);
      if (known) return known;
    }
    auto* made = new QvAccessibleCell(view(), row, column);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
  }

 private:
  // Rows and columns moved: the cells handed out so far are let go.
  void forgetCells() {
    for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
  }

  mutable QHash<int, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> QvAccessibleCell::columnHeaderCells() const {
  if (!view_ || row_ < 0) return {};
  auto* table = static_cast<QvAccessibleListView*>(QAccessible::queryAccessibleInterface(view_.data()));
  return {table->cell(-1, column_)};
}

// --- the combo box ---------------------------------------------------------------------

class QvAccessibleComboBox : public QAccessibleWidget {
 public:
  explicit QvAccessibleComboBox(QvComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("Change()"));
  }
  QvComboBox* combo() const { return static_cast<QvComboBox*>(widget()); }

  // Children: the edit box, the button, the drop-down list.
  QList<QWidget*> parts() const { return {combo()->editor(), combo()->dropButton(), combo()->listView()}; }
  int childCount() const override { return 3; }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> p = parts();
    return index >= 0 && index < p.size() ? QAccessible::queryAccessibleInterface(p[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return combo()->Text();
    QString s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Name) s = combo()->objectName();
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = combo()->DroppedDown();
    s.collapsed = !s.expanded;
    s.editable = !combo()->Locked();
    s.readOnly = combo()->Locked();
    s.focused = combo()->editor()->hasFocus() || combo()->dropButton()->hasFocus();
    s.hasPopup = true;
    return s;
  }
  QStringList actionNames() const override {
    return {showMenuAction(), pressAction()};
  }
  void doAction(const QString& name) override {
    if (name != showMenuAction() && name != pressAction()) return;
    if (combo()->DroppedDown()) combo()->HideDropDown();
    else combo()->DropDown();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* controlsFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<QvListView*>(object)) return new QvAccessibleListView(view);
  if (auto* combo = qobject_cast<QvComboBox*>(object)) return new QvAccessibleComboBox(combo);
  return nullptr;
}

}  // namespace

void InstallQvAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(controlsFactory);
    return true;
  }();
  (void)installed;
}

void NotifyExpandedChanged(QvComboBox* combo, bool) {
  if (!QAccessible::isActive()) return;
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(combo, changed);
  QAccessible::updateAccessibility(&event);
}

void NotifyComboValueChanged(QvComboBox* combo, const QString& text) {
  if (!QAccessible::isActive()) return;
  QAccessibleValueChangeEvent event(combo, text);
  QAccessible::updateAccessibility(&event);
}

}  // namespace velmora
