#pragma once
// Short self-closing confirmations ("자료가 저장되었습니다." and the like).
#include <QString>

namespace shell {

// Shows the floating notice with `text`, closing the one that is up. showMode 1 waits
// until the notice has closed (the rest of the program takes no input meanwhile);
// 0 leaves it up above all windows and returns at once. `delay` is in milliseconds.
void ShowFloatMsg(const QString& text, int delay = 500, long showMode = 1);

} // namespace shell
