#include "MainFrameRules.h"

#include "ViewTable.h"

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
    return {nDpiX * 800 / 96, nDpiY * 600 / 96};
}
