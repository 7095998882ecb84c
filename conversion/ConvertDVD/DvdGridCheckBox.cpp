/*
 * Derives the check box's square from a name cell and paints it, leaving state and clicks to the
 * callers.
 */
#include "DvdGridCheckBox.h"

#include <BCGGlobals.h>
#include <BCGMenuImages.h>

CRect DvdGridCheckBoxRect(const CRect& nameCell)
{
    CRect box = nameCell;
    box.DeflateRect(1, 1);
    // A cell from (0,0) to (100,18) gives a box from (1,1) to (17,17): the height of 16 sets the
    // width.
    box.right = box.left + box.Height();
    return box;
}

void DrawDvdGridCheckBox(CDC* pDC, CRect box, BOOL bChecked)
{
    box.DeflateRect(1, 1);
    pDC->FillSolidRect(box, globalData.clrWindow);
    pDC->Draw3dRect(box, globalData.clrBtnShadow, globalData.clrBtnHilite);
    box.DeflateRect(1, 1);
    pDC->Draw3dRect(box, globalData.clrBtnDkShadow, globalData.clrBtnLight);
    if (bChecked)
        CBCGMenuImages::Draw(pDC, CBCGMenuImages::IdCheck, box);
}
