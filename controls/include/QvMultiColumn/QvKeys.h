// Keyboard and mouse values as the controls' events carry them: key codes in
// the Windows virtual-key numbering (A = 65, Enter = 13, Down = 40, F4 = 115),
// shift states as bits (1 Shift, 2 Ctrl, 4 Alt), mouse buttons as bits
// (1 left, 2 right, 4 middle).
#pragma once

#include <Qt>

namespace velmora {

// Key code of a Qt key, 0 for keys without one.
short KeyCodeOfQtKey(int qtKey);
// Qt key of a key code, 0 (Qt::Key_unknown) for codes without one.
int QtKeyOfKeyCode(short keyCode);
short ShiftStateOf(Qt::KeyboardModifiers modifiers);
short MouseButtonOf(Qt::MouseButtons buttons);

}  // namespace velmora
