/*
 * Sends a press and a release at the item's centre straight to the header, without moving the
 * cursor.
 */
#include "HeaderClick.h"

void ClickHeaderItem(CHeaderCtrl& header, int nItem)
{
    CRect item;
    header.GetItemRect(nItem, &item);
    const LPARAM at = MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y);
    header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    header.SendMessage(WM_LBUTTONUP, 0, at);
}
