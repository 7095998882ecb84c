/*
 * Gives the description column the remaining width: 400 less 17 and 150 is 233.
 */
#include "KorLogListColumns.h"

int KorLogDescriptionWidth(int nClientWidth, int nScrollBarWidth, int nFixedWidth)
{
    const int nWidth = nClientWidth - nScrollBarWidth - nFixedWidth;
    return nWidth > 0 ? nWidth : 100;
}
