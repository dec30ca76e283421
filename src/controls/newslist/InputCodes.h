#pragma once
// The codes the news list's events carry: key codes as the desktop's virtual
// key numbers (13 Enter, 46 Delete, 65 'A', ...), mouse buttons as 1 left,
// 2 right, 4 middle, and modifier bits as 1 shift, 2 control, 4 alt.
#include <Qt>

namespace zp {

// The virtual key number of a Qt key; 0 for keys that have none.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// The button bits of Qt mouse buttons.
int mouseButtonCode(Qt::MouseButtons buttons);
// The shift bits of Qt modifiers.
int shiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace zp
