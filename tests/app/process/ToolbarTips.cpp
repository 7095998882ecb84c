#include "ToolbarTips.h"

#include "BravikWindows.h"
#include "ChildProcess.h"
#include "RemoteBlock.h"
#include "UserInput.h"

#include <commctrl.h>

#include <algorithm>

namespace processtests {

namespace {

// The toolbar's tool whose tip shows now: its rectangle on the screen and the tip's text.
bool ShownTool(HWND hToolbar, RECT* pRect, std::string* pText)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(hToolbar, &processId);
    const HWND hTip = FindShownTopLevel(processId, [](HWND hWnd) { return HasClass(hWnd, TOOLTIPS_CLASSA); });
    if (hTip == nullptr)
        return false;
    RemoteBlock block(hTip, sizeof(TOOLINFOA));
    TOOLINFOA tool = {};
    tool.cbSize = sizeof(tool);
    if (!block.Valid() || !block.Write(0, &tool, sizeof(tool)) ||
        !SendMessageA(hTip, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(block.At(0))) ||
        !block.Read(0, &tool, sizeof(tool)) || tool.hwnd != hToolbar)
        return false;
    *pRect = tool.rect;
    MapWindowPoints(hToolbar, nullptr, reinterpret_cast<POINT*>(pRect), 2);
    // The tip's text lives in the tip control, which answers WM_GETTEXT;
    // GetWindowText of another process's window reads only the caption.
    char text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(hTip, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    *pText = text;
    return true;
}

}  // namespace

bool FindToolbarButtonsByTip(HWND hToolbar, const std::vector<std::string>& tips,
                             std::map<std::string, POINT>* pButtons)
{
    RECT bar = {};
    if (!GetWindowRect(hToolbar, &bar) || !BringToFront(GetAncestor(hToolbar, GA_ROOT)))
        return false;
    const LONG y = (bar.top + bar.bottom) / 2;
    size_t found = 0;
    for (LONG x = bar.left + 2; x < bar.right && found < tips.size();) {
        const POINT at = {x, y};
        MoveTo(at);
        RECT tool = {};
        std::string text;
        if (!WaitUntil([&] { return ShownTool(hToolbar, &tool, &text) && PtInRect(&tool, at); }, 2000)) {
            // A separator, or the gap between buttons.
            x += 4;
            continue;
        }
        if (std::find(tips.begin(), tips.end(), text) != tips.end() && pButtons->count(text) == 0) {
            (*pButtons)[text] = {(tool.left + tool.right) / 2, y};
            ++found;
        }
        x = tool.right + 1;
    }
    return found == tips.size();
}

}  // namespace processtests
