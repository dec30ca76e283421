/*
 * Turns Qt key, mouse-button and modifier values into the numbers the news list's events carry.
 * virtualKeyCode tries ranges first (digits, letters, function keys), then keypad operators, then
 * a fixed table, and returns 0 for anything else.
 */
#include "controls/newslist/InputCodes.h"

#include <unordered_map>

namespace zp {

int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Qt's codes for '0'–'9' and 'A'–'Z' equal their ASCII values and are returned unchanged; a
  // keypad digit becomes 0x60 plus the digit, so keypad 7 gives 0x67.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return keypad ? 0x60 + (qtKey - Qt::Key_0) : qtKey;        // digits share their codes
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // so do letters
  // F1 gives 0x70 and F12 gives 0x7B; Qt numbers F1 to F24 consecutively.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
  // Checked before the table, which holds the main-keyboard codes for minus, period and slash:
  // keypad minus gives 0x6D, the main minus 0xBD.
  if (keypad) {
    switch (qtKey) {
      case Qt::Key_Asterisk:
        return 0x6A;
      case Qt::Key_Plus:
        return 0x6B;
      case Qt::Key_Minus:
        return 0x6D;
      case Qt::Key_Period:
        return 0x6E;
      case Qt::Key_Slash:
        return 0x6F;
      default:
        break;
    }
  }
  // Built once, on the first call. Tab and Backtab both give 0x09, and Return and Enter both give
  // 0x0D.
  static const std::unordered_map<int, int> codes{
      {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},
      {Qt::Key_Clear, 0x0C},       {Qt::Key_Return, 0x0D},     {Qt::Key_Enter, 0x0D},
      {Qt::Key_Shift, 0x10},       {Qt::Key_Control, 0x11},    {Qt::Key_Alt, 0x12},
      {Qt::Key_Pause, 0x13},       {Qt::Key_CapsLock, 0x14},   {Qt::Key_Escape, 0x1B},
      {Qt::Key_Space, 0x20},       {Qt::Key_PageUp, 0x21},     {Qt::Key_PageDown, 0x22},
      {Qt::Key_End, 0x23},         {Qt::Key_Home, 0x24},       {Qt::Key_Left, 0x25},
      {Qt::Key_Up, 0x26},          {Qt::Key_Right, 0x27},      {Qt::Key_Down, 0x28},
      {Qt::Key_Print, 0x2C},       {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},
      {Qt::Key_Help, 0x2F},        {Qt::Key_Meta, 0x5B},       {Qt::Key_Menu, 0x5D},
      {Qt::Key_NumLock, 0x90},     {Qt::Key_ScrollLock, 0x91}, {Qt::Key_Semicolon, 0xBA},
      {Qt::Key_Equal, 0xBB},       {Qt::Key_Comma, 0xBC},      {Qt::Key_Minus, 0xBD},
      {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},      {Qt::Key_QuoteLeft, 0xC0},
      {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},  {Qt::Key_BracketRight, 0xDD},
      {Qt::Key_Apostrophe, 0xDE},
  };
  auto it = codes.find(qtKey);
  return it == codes.end() ? 0 : it->second;
}

// The bits combine: left and right together give 3. Other buttons add nothing.
int mouseButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons.testFlag(Qt::LeftButton)) code |= 1;
  if (buttons.testFlag(Qt::RightButton)) code |= 2;
  if (buttons.testFlag(Qt::MiddleButton)) code |= 4;
  return code;
}

// Meta and the keypad flag add nothing; shift with control gives 3.
int shiftCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) code |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) code |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) code |= 4;
  return code;
}

}  // namespace zp
