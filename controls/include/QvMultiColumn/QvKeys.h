// Keyboard and mouse values as the controls' events carry them: key codes in
// the Windows virtual-key numbering (A = 65, Enter = 13, Down = 40, F4 = 115),
// shift states as bits (1 Shift, 2 Ctrl, 4 Alt), mouse buttons as bits
// (1 left, 2 right, 4 middle).
#pragma once

#include <Qt>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// Key code of a Qt key, 0 for keys without one.
QVMULTICOLUMN_EXPORT short KeyCodeOfQtKey(int qtKey);
// Qt key of a key code, 0 (Qt::Key_unknown) for codes without one.
QVMULTICOLUMN_EXPORT int QtKeyOfKeyCode(short keyCode);
QVMULTICOLUMN_EXPORT short ShiftStateOf(Qt::KeyboardModifiers modifiers);
QVMULTICOLUMN_EXPORT short MouseButtonOf(Qt::MouseButtons buttons);

}  // namespace velmora
