// How far a combo box's dropped list reaches below the combo's top.
#pragma once

#include <windows.h>

namespace testsupport {

int ComboDroppedReach(HWND hCombo);
// The reach of a plain drop-down list combo of that height and font, made
// in the parent and destroyed again.
int PlainComboDroppedReach(HWND hParent, HFONT hFont, int height);

}  // namespace testsupport
