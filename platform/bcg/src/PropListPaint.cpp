/*
 * Paints the property list: background, header, rows and description area. OnPaint and
 * OnPrintClient both lead to OnDraw, the first through a bitmap in memory and the second straight
 * into the caller's device context. OnDraw uses the rectangles stored in the list and its items,
 * so the layout has to be up to date before painting. Each row is drawn by OnDrawRow, which leaves
 * the name, value and expand box to the item itself.
 */
#include "BCGGlobals.h"
#include "BCGMenuImages.h"
#include "BCGPropList.h"

namespace {

const int kTextMargin = 3;
const UINT kTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

BOOL CBCGPropList::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area.
    return TRUE;
}

void CBCGPropList::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    // Drawn off screen first, so that rows do not flicker.
    CDC memory;
    CBitmap bitmap;
    // If the off-screen copy cannot be made, the list is drawn straight to the window, with
    // flicker but complete.
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        OnDraw(&dc);
        return;
    }
    CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
    OnDraw(&memory);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before it is destroyed, since GDI does not delete
    // a bitmap that is still selected.
    memory.SelectObject(pOldBitmap);
}

LRESULT CBCGPropList::OnPrintClient(WPARAM wParam, LPARAM)
{
    // The wParam of WM_PRINTCLIENT is the device context to draw into. FromHandle wraps it without
    // taking ownership.
    OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

void CBCGPropList::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(client);
    pDC->FillSolidRect(client, globalData.clrWindow);
    if (m_bHeaderCtrl)
        OnDrawHeader(pDC);
    const int saved = pDC->SaveDC();
    // A row that is partly scrolled out would otherwise paint over the header or the description.
    // The restore after the loop lifts this clipping again, so that the description can be drawn.
    pDC->IntersectClipRect(m_rectList);
    for (CBCGProp* pProp : GetVisibleRows()) {
        CRect visible;
        if (visible.IntersectRect(pProp->m_Rect, m_rectList))
            OnDrawRow(pDC, pProp);
    }
    pDC->RestoreDC(saved);
    if (m_bDescriptionArea)
        OnDrawDescription(pDC);
}

void CBCGPropList::OnDrawHeader(CDC* pDC)
{
    pDC->FillSolidRect(m_rectHeader, globalData.clrBtnFace);
    const HGDIOBJ hOldFont = pDC->SelectObject(GetListFont());
    pDC->SetTextColor(globalData.clrBtnText);
    pDC->SetBkMode(TRANSPARENT);
    // The split is where the left column ends: with the header from 0 to 250 and a column of 100,
    // the cells are 0 to 100 and 100 to 250. The captions below follow the same order.
    const int split = m_rectHeader.left + m_nLeftColumnWidth;
    const CRect cells[] = {CRect(m_rectHeader.left, m_rectHeader.top, split, m_rectHeader.bottom),
                           CRect(split, m_rectHeader.top, m_rectHeader.right, m_rectHeader.bottom)};
    const CString* captions[] = {&m_strHeaderName, &m_strHeaderValue};
    for (int i = 0; i < 2; ++i) {
        pDC->Draw3dRect(cells[i], globalData.clrBtnHilite, globalData.clrBtnShadow);
        CRect text = cells[i];
        text.left += kTextMargin;
        pDC->DrawText(*captions[i], text, kTextFormat);
    }
    pDC->SelectObject(hOldFont);
}

void CBCGPropList::OnDrawRow(CDC* pDC, CBCGProp* pProp)
{
    const CRect row = pProp->m_Rect;
    const COLORREF line = m_bVSDotNetLook ? globalData.clrBtnFace : globalData.clrBtnLight;
    if (m_bVSDotNetLook) {
        // The margin, and a group's whole row, are grey.
        pDC->FillSolidRect(row.left, row.top, m_nRowHeight, row.Height(), globalData.clrBtnFace);
        if (pProp->IsGroup())
            pDC->FillSolidRect(row, globalData.clrBtnFace);
    }
    if (pProp->IsGroup()) {
        // The box is a square as wide as the row is high, moved right by one such square per
        // level. With rows of 16 pixels, a group at depth 2 has its box from 32 to 48.
        const int boxLeft = row.left + m_nRowHeight * pProp->GetDepth();
        pProp->OnDrawExpandBox(pDC, CRect(boxLeft, row.top, boxLeft + m_nRowHeight, row.bottom));
    }

    const CRect name = pProp->GetNameRect();
    // The fill comes before OnDrawName, or it would cover the text. Without the focus the
    // selection turns grey, which is why the focus handlers redraw the selected item.
    if (pProp->IsSelected())
        pDC->FillSolidRect(name, m_bFocused ? globalData.clrHilite : globalData.clrBtnFace);
    pProp->OnDrawName(pDC, name);

    const CRect value = pProp->GetValueRect();
    if (!value.IsRectEmpty()) {
        CRect text = value;
        // The selected item with options shows the button of its list.
        if (pProp->IsSelected() && !pProp->m_lstOptions.empty() && pProp->IsEnabled() && !pProp->m_bInPlaceEdit) {
            // The button takes a square at the right end, and the text is shortened to end where
            // it begins. With a right edge of 200 and rows of 16 pixels, the button covers 184 to
            // 200 and the text stops at 184.
            const CRect button(value.right - m_nRowHeight, value.top, value.right, value.bottom);
            pDC->FillSolidRect(button, globalData.clrBtnFace);
            pDC->Draw3dRect(button, globalData.clrBtnHilite, globalData.clrBtnShadow);
            CBCGMenuImages::Draw(pDC, CBCGMenuImages::IdArowDown, button);
            text.right = button.left;
        }
        pProp->OnDrawValue(pDC, text);
        // The column line lies one pixel left of the value cell and is drawn last, so the name's
        // background cannot hide it.
        pDC->FillSolidRect(value.left - 1, row.top, 1, row.Height(), line);
    }
    // The line starts at the name, which leaves the margin to its left unbroken.
    pDC->FillSolidRect(name.left, row.bottom - 1, row.right - name.left, 1, line);
}

void CBCGPropList::OnDrawDescription(CDC* pDC)
{
    pDC->FillSolidRect(m_rectDescr, globalData.clrBtnFace);
    pDC->Draw3dRect(m_rectDescr, globalData.clrBtnShadow, globalData.clrBtnHilite);
    // With nothing selected, the area stays an empty frame.
    if (m_pSel == nullptr)
        return;
    CRect text = m_rectDescr;
    text.DeflateRect(kTextMargin, kTextMargin);
    pDC->SetTextColor(globalData.clrBtnText);
    pDC->SetBkMode(TRANSPARENT);
    HGDIOBJ hOldFont = pDC->SelectObject(GetBoldFont());
    pDC->DrawText(m_pSel->GetName(), -1, CRect(text.left, text.top, text.right, text.top + m_nRowHeight), kTextFormat);
    // The result is ignored on purpose: hOldFont must keep the font from before the bold one, as
    // that is what gets restored at the end.
    pDC->SelectObject(GetListFont());
    text.top += m_nRowHeight;
    pDC->DrawText(m_pSel->GetDescription(), -1, text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(hOldFont);
}
