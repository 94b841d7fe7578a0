// QvListBox: initialising a new control, loading its design-time properties
// from a property bag and saving them into one.
#include "QvListBox_p.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvPersistence.h"

namespace velmora {

using namespace persist;

void QvListBox::InitNew() {
  passOver([&] { setColumnCount(1); });
}

void QvListBox::ReadProperties(const PropertyBag& bag) {
  // The columns exist before their widths, headings and values, and
  // ColumnHeads is known before RowValueList takes its headings.
  passOver([&] { d->appearance3D = readShort(bag, "Appearance", 1) != 0; });
  passOver([&] { setBackColor(readColor(bag, "BackColor", kDefaultBackColor)); });
  passOver([&] { d->borderOn = readShort(bag, "BorderStyle", 1) != 0; });
  passOver([&] { setBoundColumn(readShort(bag, "BoundColumn", 0)); });
  passOver([&] { setColumnCount(readLong(bag, "ColumnCount", 1)); });
  passOver([&] { setColumnHeads(readBool(bag, "ColumnHeads", true)); });
  passOver([&] { setColumnWidths(readText(bag, "ColumnWidths", QString())); });
  passOver([&] { setEnabledProperty(readBool(bag, "Enabled", true)); });
  passOver([&] { setFontProperty(readFont(bag, "Font", d->lst->font())); });
  passOver([&] { setForeColor(readColor(bag, "ForeColor", kDefaultForeColor)); });
  passOver([&] { setGridLines(readBool(bag, "GridLines", false)); });
  passOver([&] { setLocked(readBool(bag, "Locked", false)); });
  passOver([&] { setRowValueList(readText(bag, "RowValueList", QString())); });
  passOver([&] { setSorted(readBool(bag, "Sorted", false)); });
  passOver([&] { setSortKey(readShort(bag, "SortKey", 0)); });
  passOver([&] { setSortOrder(readLong(bag, "SortOrder", 0)); });
  passOver([&] { ApplyBorder(); });
}

void QvListBox::WriteProperties(PropertyBag& bag) const {
  writeShort(bag, "Appearance", d->appearance3D ? 1 : 0, 1);
  writeColor(bag, "BackColor", BackColor(), kDefaultBackColor);
  writeShort(bag, "BorderStyle", d->borderOn ? 1 : 0, 1);
  writeShort(bag, "BoundColumn", BoundColumn(), 0);
  writeLong(bag, "ColumnCount", ColumnCount(), 1);
  writeBool(bag, "ColumnHeads", ColumnHeads(), true);
  writeText(bag, "ColumnWidths", ColumnWidths(), QString());
  writeBool(bag, "Enabled", Enabled(), true);
  // Written whole every time (see QvComboBox::WriteProperties).
  bag.WriteProperty(QStringLiteral("Font"), QVariant(Font()));
  writeColor(bag, "ForeColor", ForeColor(), kDefaultForeColor);
  writeBool(bag, "GridLines", GridLines(), false);
  writeBool(bag, "Locked", d->locked, false);
  writeText(bag, "RowValueList", RowValueList(), QString());
  writeBool(bag, "Sorted", Sorted(), false);
  writeShort(bag, "SortKey", SortKey(), 0);
  writeLong(bag, "SortOrder", SortOrder(), 0);
}

}  // namespace velmora
