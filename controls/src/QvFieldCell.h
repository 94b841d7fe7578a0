// The cell a field value becomes in a list's row store: the value itself
// where it is a number, a date or a time (written as text only when shown,
// searched or sorted), its text otherwise. Either way the cell reads as
// exactly the text FormatFieldValue gives for the value.
#pragma once

#include <QLocale>
#include <QVariant>

#include "QvRowStore.h"

namespace velmora {

// Appends the cell of a field value to a row.
void AppendFieldCell(QvRowBuilder& row, const QVariant& value, const QLocale& locale);

}  // namespace velmora
