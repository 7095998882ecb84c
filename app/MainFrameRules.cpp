/*
 * Works out the start view and the window sizes from plain numbers, without touching a window or
 * the profile.
 */
#include "MainFrameRules.h"

#include "ViewTable.h"

#include <algorithm>

int ChooseStartView(int nCommandLineView, int nStartWithProjectType, int nLastProjectType)
{
    if (nCommandLineView != -1)
        return nCommandLineView;
    int nView = nStartWithProjectType - 1;
    if (nView == -1)
        nView = nLastProjectType;
    return nView >= VIEW_COUNT ? VIEW_GENERAL_SETTINGS : nView;
}

SIZE MinimumTrackSize(int nDpiX, int nDpiY)
{
    // Multiplying before dividing keeps the fraction: 120 DPI gives 120 * 800 / 96 = 1000 by 750.
    return {nDpiX * 800 / 96, nDpiY * 600 / 96};
}

SIZE InitialWindowSize(SIZE minimum, SIZE workArea, int nDpiX, int nDpiY)
{
    const LONG cx = std::max<LONG>(nDpiX * 1024 / 96, minimum.cx);
    const LONG cy = std::max<LONG>(nDpiY * 720 / 96, minimum.cy);
    // The work area is applied last, so on a small screen it wins even over the minimum.
    return {std::min(cx, workArea.cx), std::min(cy, workArea.cy)};
}
