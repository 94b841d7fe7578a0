#include "QvMultiColumn/QvKeys.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

// Keys whose codes do not follow from a range below.
constexpr std::array<std::pair<int, short>, 30> kKeys{{
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},       {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},     {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
    {Qt::Key_Home, 36},      {Qt::Key_Left, 37},     {Qt::Key_Up, 38},        {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},      {Qt::Key_Print, 44},    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},      {Qt::Key_Menu, 93},     {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Comma, 188},
}};

}  // namespace

short KeyCodeOfQtKey(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return short(65 + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return short(48 + (qtKey - Qt::Key_0));
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return short(112 + (qtKey - Qt::Key_F1));
  for (const auto& [key, code] : kKeys)
    if (key == qtKey) return code;
  return 0;
}

int QtKeyOfKeyCode(short keyCode) {
  if (keyCode >= 65 && keyCode <= 90) return Qt::Key_A + (keyCode - 65);
  if (keyCode >= 48 && keyCode <= 57) return Qt::Key_0 + (keyCode - 48);
  if (keyCode >= 112 && keyCode <= 135) return Qt::Key_F1 + (keyCode - 112);
  for (const auto& [key, code] : kKeys)
    if (code == keyCode) return key;
  return 0;
}

short ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  short s = 0;
  if (modifiers & Qt::ShiftModifier) s |= 1;
  if (modifiers & Qt::ControlModifier) s |= 2;
  if (modifiers & Qt::AltModifier) s |= 4;
  return s;
}

short MouseButtonOf(Qt::MouseButtons buttons) {
  short b = 0;
  if (buttons & Qt::LeftButton) b |= 1;
  if (buttons & Qt::RightButton) b |= 2;
  if (buttons & Qt::MiddleButton) b |= 4;
  return b;
}

}  // namespace velmora
