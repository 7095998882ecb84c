/*
 * Moves a window placement to and from the profile by way of an array of ten numbers. ValuesOf,
 * TakeValues and kKeys share one order, so a change to one must be made in all three.
 * KorRestoreWindowPlacement starts from the window's current placement, lays the saved values over
 * it and applies the result only if it would be visible.
 */
#include "WindowPlacementProfile.h"

#include <array>

namespace {

using PlacementValues = std::array<LONG, 10>;

PlacementValues ValuesOf(const WINDOWPLACEMENT& p)
{
    const RECT& r = p.rcNormalPosition;
    return {static_cast<LONG>(p.showCmd),
            static_cast<LONG>(p.flags),
            p.ptMinPosition.x,
            p.ptMinPosition.y,
            p.ptMaxPosition.x,
            p.ptMaxPosition.y,
            r.left,
            r.right,
            r.top,
            r.bottom};
}

void TakeValues(WINDOWPLACEMENT& p, const PlacementValues& v)
{
    p.showCmd = static_cast<UINT>(v[0]);
    p.flags = static_cast<UINT>(v[1]);
    p.ptMinPosition = {v[2], v[3]};
    p.ptMaxPosition = {v[4], v[5]};
    // A RECT is left, top, right, bottom while the array holds left, right, top, bottom, so
    // indexes 7 and 8 change places.
    p.rcNormalPosition = {v[6], v[8], v[7], v[9]};
}

const char* const kKeys[] = {"wp.showCmd",
                             "wp.flags",
                             "wp.ptMinPosition.x",
                             "wp.ptMinPosition.y",
                             "wp.ptMaxPosition.x",
                             "wp.ptMaxPosition.y",
                             "wp.left",
                             "wp.right",
                             "wp.top",
                             "wp.bottom"};

}  // namespace

void KorLoadWindowPlacement(LPCSTR section, WINDOWPLACEMENT& placement)
{
    PlacementValues values = ValuesOf(placement);
    // The present value is the default, so a key missing from the profile leaves its field as it
    // was.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<LONG>(AfxGetApp()->GetProfileInt(section, kKeys[i], values[i]));
    TakeValues(placement, values);
}

void KorSaveWindowPlacement(LPCSTR section, const WINDOWPLACEMENT& placement)
{
    const PlacementValues values = ValuesOf(placement);
    for (size_t i = 0; i < values.size(); ++i)
        AfxGetApp()->WriteProfileInt(section, kKeys[i], values[i]);
}

WINDOWPLACEMENT KorInitWindowPlacement()
{
    WINDOWPLACEMENT placement = {};
    // Windows requires the length to be set before the structure is passed to it.
    placement.length = sizeof(placement);
    placement.flags = 0xBAADF00D;
    placement.showCmd = 0xBAADF00D;
    return placement;
}

bool KorPlacementOnScreen(const WINDOWPLACEMENT& placement, const CRect& screen)
{
    CRect meet;
    // Touching is not enough: on a screen 1920 wide, a window whose left edge is 1920 does not
    // meet it.
    return meet.IntersectRect(&placement.rcNormalPosition, &screen) != FALSE;
}

bool KorRestoreWindowPlacement(CWnd& wnd, LPCSTR section)
{
    WINDOWPLACEMENT placement = KorInitWindowPlacement();
    if (!wnd.GetWindowPlacement(&placement))
        return false;
    KorLoadWindowPlacement(section, placement);
    // These metrics describe the primary monitor; a placement wholly outside it is not applied.
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!KorPlacementOnScreen(placement, screen))
        return false;
    return wnd.SetWindowPlacement(&placement) != FALSE;
}
