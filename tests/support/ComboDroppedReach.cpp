/*
 * Measures a combo box by asking it for its dropped rectangle, without opening the list. The plain
 * combo goes through the same measurement, so its result can serve as the yardstick for another
 * combo of equal font and height.
 */
#include "ComboDroppedReach.h"

namespace testsupport {

int ComboDroppedReach(HWND hCombo)
{
    RECT closed = {};
    RECT dropped = {};
    GetWindowRect(hCombo, &closed);
    SendMessageA(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // Both rectangles are in screen coordinates: a top at 100 and a dropped bottom at 250 give
    // 150.
    return dropped.bottom - closed.top;
}

int PlainComboDroppedReach(HWND hParent, HFONT hFont, int height)
{
    HWND hCombo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 120, 30, hParent, nullptr,
                                  nullptr, nullptr);
    // Sized after the font, as a toolbar sizes its combo.
    SendMessageA(hCombo, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    SetWindowPos(hCombo, nullptr, 0, 0, 120, height, SWP_NOMOVE | SWP_NOZORDER);
    const int reach = ComboDroppedReach(hCombo);
    DestroyWindow(hCombo);
    return reach;
}

}  // namespace testsupport
