// QvComboBox: loading its design-time properties from a property bag and
// saving them into one.
#include "QvComboBox_p.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvPersistence.h"

namespace velmora {

using namespace persist;

void QvComboBox::ReadProperties(const PropertyBag& bag) {
  // The order matters: the columns exist before their widths, headings and
  // values; ColumnHeads is known before RowValueList takes its headings; the
  // font is set before ListRows turns rows into a height; Text comes after
  // LimitToList and RowValueList so a saved text that matches no saved row
  // is refused under LimitToList.
  passOver([&] { setAppearance(readShort(bag, "Appearance", 1)); });
  passOver([&] { setAutoExpand(readBool(bag, "AutoExpand", true)); });
  passOver([&] { setBackColor(readColor(bag, "BackColor", kDefaultBackColor)); });
  passOver([&] { setBorderStyle(readShort(bag, "BorderStyle", 1)); });
  passOver([&] { setBoundColumn(readShort(bag, "BoundColumn", 0)); });
  passOver([&] { setColumnCount(readLong(bag, "ColumnCount", 1)); });
  passOver([&] { setColumnHeads(readBool(bag, "ColumnHeads", true)); });
  passOver([&] { setColumnWidths(readText(bag, "ColumnWidths", QString())); });
  passOver([&] { setTextColumn(readShort(bag, "TextColumn", 0)); });
  passOver([&] { setEnabledProperty(readBool(bag, "Enabled", true)); });
  passOver([&] { setFontProperty(readFont(bag, "Font", d->txtEditor->font())); });
  passOver([&] { setForeColor(readColor(bag, "ForeColor", kDefaultForeColor)); });
  passOver([&] { setGridLines(readBool(bag, "GridLines", false)); });
  passOver([&] { setLimitToList(readBool(bag, "LimitToList", true)); });
  passOver([&] { setListRows(readLong(bag, "ListRows", 0)); });
  passOver([&] { d->storedListWidth = readShort(bag, "ListWidth", 0); });
  passOver([&] { setLocked(readBool(bag, "Locked", false)); });
  passOver([&] { setMaxLength(readLong(bag, "MaxLength", 0)); });
  passOver([&] { setRowValueList(readText(bag, "RowValueList", QString())); });
  passOver([&] { setSorted(readBool(bag, "Sorted", false)); });
  passOver([&] { setSortKey(readShort(bag, "SortKey", 0)); });
  passOver([&] { setSortOrder(readLong(bag, "SortOrder", 0)); });
  passOver([&] { setText(readRequiredText(bag, "Text")); });
  passOver([&] { setTextAlign(readLong(bag, "TextAlign", 0)); });
}

void QvComboBox::WriteProperties(PropertyBag& bag) const {
  writeShort(bag, "Appearance", d->appearance, 1);
  writeBool(bag, "AutoExpand", d->autoExpandOn, true);
  writeColor(bag, "BackColor", BackColor(), kDefaultBackColor);
  writeShort(bag, "BorderStyle", d->borderStyle, 1);
  writeShort(bag, "BoundColumn", BoundColumn(), 0);
  writeLong(bag, "ColumnCount", ColumnCount(), 1);
  writeBool(bag, "ColumnHeads", ColumnHeads(), true);
  writeText(bag, "ColumnWidths", ColumnWidths(), QString());
  writeShort(bag, "TextColumn", d->textColumn, 0);
  writeBool(bag, "Enabled", Enabled(), true);
  // Written whole every time: compared with the control's own font as its
  // default, the bag would never hold it, and a form opened on a machine
  // with another default font would lose the choice.
  bag.WriteProperty(QStringLiteral("Font"), QVariant(Font()));
  writeColor(bag, "ForeColor", ForeColor(), kDefaultForeColor);
  writeBool(bag, "GridLines", GridLines(), false);
  writeBool(bag, "LimitToList", d->limitToList, true);
  writeLong(bag, "ListRows", ListRows(), 0);
  writeShort(bag, "ListWidth", d->storedListWidth, 0);
  writeBool(bag, "Locked", d->locked, false);
  writeLong(bag, "MaxLength", MaxLength(), 0);
  writeText(bag, "RowValueList", RowValueList(), QString());
  writeBool(bag, "Sorted", Sorted(), false);
  writeShort(bag, "SortKey", SortKey(), 0);
  writeLong(bag, "SortOrder", SortOrder(), 0);
  // No default: the text is always written.
  bag.WriteProperty(QStringLiteral("Text"), QVariant(Text()));
  writeLong(bag, "TextAlign", TextAlign(), 0);
}

}  // namespace velmora
