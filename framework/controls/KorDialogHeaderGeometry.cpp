/*
 * Derives the header's height and text rectangles from the same margins and font heights; the
 * description rectangle is built from the title's.
 */
#include "KorDialogHeaderGeometry.h"

#include <algorithm>

int KorDialogHeaderGeometry::NeededHeight() const
{
    // With the default values the icon needs 1 + 20 + 32 = 53 and the texts 1 + 20 + 15 + 13 + 2 =
    // 51, so the result is 53.
    return std::max(1 + 2 * nMargin + nIconHeight, 1 + 2 * nMargin + nTitleFontHeight + nDescriptionFontHeight + 2);
}

CRect KorDialogHeaderGeometry::TitleRect(const CRect& client, bool bIconColumn) const
{
    CRect title;
    // For a client width of 400 with an icon column, left is 52 and right 389, or 337 when
    // centred.
    title.left = client.left + nTextMargin + (bIconColumn ? nMargin + nIconWidth : 0);
    title.top = client.top + nMargin;
    title.bottom = title.top + nTitleFontHeight;
    title.right = client.right - nRightInset - nMargin;
    // Centred text keeps the same distance from both edges.
    if (nAlignment == DT_CENTER)
        title.right -= title.left - client.left;
    return title;
}

CRect KorDialogHeaderGeometry::DescriptionRect(const CRect& client, bool bIconColumn) const
{
    CRect description = TitleRect(client, bIconColumn);
    description.top = description.bottom;
    description.bottom = client.bottom;
    if (nAlignment == DT_LEFT)
        description.left += nDescriptionIndent;
    else if (nAlignment == DT_RIGHT)
        description.right -= nDescriptionIndent;
    return description;
}
