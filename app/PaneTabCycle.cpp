/*
 * Decides from window handles alone where Tab crosses between page and task pane; the caller moves
 * the focus.
 */
#include "PaneTabCycle.h"

namespace {

bool IsWithin(HWND hOuter, HWND hWnd)
{
    return hWnd == hOuter || ::IsChild(hOuter, hWnd);
}

}  // namespace

HWND PaneTabTarget(HWND hPage, HWND hTaskPane, HWND hFocus, bool bBackward)
{
    if (hPage == nullptr || hTaskPane == nullptr || hFocus == nullptr)
        return nullptr;
    const HWND hFirst = ::GetNextDlgTabItem(hPage, nullptr, FALSE);
    // One step back from the first control wraps round to the last; with a single control both are
    // the same window.
    const HWND hLast = hFirst != nullptr ? ::GetNextDlgTabItem(hPage, hFirst, TRUE) : nullptr;
    if (IsWithin(hTaskPane, hFocus))
        return bBackward ? hLast : hFirst;
    if (!IsWithin(hPage, hFocus))
        return nullptr;
    const HWND hEdge = bBackward ? hFirst : hLast;
    if (hEdge == nullptr || hFocus == hPage || IsWithin(hEdge, hFocus))
        return hTaskPane;
    return nullptr;
}
