// Where the dialog header puts its title and description, and the height
// its content needs.
#pragma once

#include <afxwin.h>

struct KorDialogHeaderGeometry
{
    int nMargin = 10;
    int nTextMargin = 10;
    int nDescriptionIndent = 10;
    int nRightInset = 1;
    int nIconWidth = 32;
    int nIconHeight = 32;
    int nTitleFontHeight = 15;
    int nDescriptionFontHeight = 13;
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    int nAlignment = DT_LEFT;

    // The larger of the icon's and the two text lines' heights with the margins.
    int NeededHeight() const;
    // One title line, right of the icon column when there is one (an icon, or its space kept free).
    CRect TitleRect(const CRect& client, bool bIconColumn) const;
    // Below the title down to the bottom, indented at the side of the alignment.
    CRect DescriptionRect(const CRect& client, bool bIconColumn) const;
};
