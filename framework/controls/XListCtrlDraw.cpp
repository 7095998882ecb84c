// The list control paints every cell itself through the list view's custom draw.
#include "XListCtrl.h"

#include "XListCellGeometry.h"
#include "KorWindowUtils.h"

#include <KorUxTheme.h>

#include <shlwapi.h>

namespace {

// A bold copy of the font selected into the device context while it lives.
class CBoldFont
{
public:
    // The font already in the device context is the model, so the bold copy keeps its face and
    // height, and text measured or drawn while this object lives uses the bold widths.
    explicit CBoldFont(CDC* pDC) : m_pDC(pDC)
    {
        LOGFONTA lf = {};
        ::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        m_font.CreateFontIndirect(&lf);
        m_pOld = pDC->SelectObject(&m_font);
    }
    // The old font goes back before m_font is destroyed, because a destructor's body runs before
    // its members are freed; a font must not be deleted while it is still selected.
    ~CBoldFont() { m_pDC->SelectObject(m_pOld); }
    // A copy would put the old font back twice and delete the same font twice.
    CBoldFont(const CBoldFont&) = delete;
    CBoldFont& operator=(const CBoldFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOld = nullptr;
};

// Turns the column's header format into the matching DrawText flag. A column that cannot be read
// counts as left-aligned.
UINT ColumnAlignment(CListCtrl* pList, int nSubItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT;
    if (!pList->GetColumn(nSubItem, &column))
        return DT_LEFT;
    switch (column.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void DrawComboArrow(CDC* pDC, const CRect& button, int offset)
{
    const int x = button.left + (button.Width() - 5) / 2 + offset;
    const int y = button.top + (button.Height() - 3) / 2 + offset;
    for (int line = 0; line < 3; ++line)
        pDC->FillSolidRect(x + line, y + line, 5 - 2 * line, 1, RGB(0, 0, 0));
}

}  // namespace

void CXListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The platform asks for the cells; each is painted here.
    auto* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    // Just the stage before a single cell is painted is handled here; the others go to the base
    // class.
    if (pDraw->nmcd.dwDrawStage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        CBCGListCtrl::OnCustomDraw(pNMHDR, pResult);
        return;
    }
    const int nItem = static_cast<int>(pDraw->nmcd.dwItemSpec);
    XListCell* pCell = GetCell(nItem, pDraw->iSubItem);
    if (pCell != nullptr)
        DrawCell(CDC::FromHandle(pDraw->nmcd.hdc), pDraw, nItem, pDraw->iSubItem, *pCell);
    *pResult = CDRF_SKIPDEFAULT;
}

void CXListCtrl::DrawCell(CDC* pDC, NMLVCUSTOMDRAW* pDraw, int nItem, int nSubItem, XListCell& cell)
{
    // The colours are settled in layers, each overriding the one before: the cell's own or the
    // disabled ones, then the sorted column's background, then the selection. Changing this order
    // changes which one wins.
    const BOOL bRowEnabled = GetEnabled(nItem);
    COLORREF crText = m_crWindowText;
    COLORREF crBack = m_crBtnFace;
    if (IsWindowEnabled()) {
        crText = bRowEnabled ? cell.crText : m_crGrayText;
        crBack = cell.crBack;
    }
    if (IsMarkedSortedColumn(nSubItem))
        crBack = m_clrSortedColumn;
    const BOOL bSelected = (GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // Without full-row selection just the first column shows the selection. When the list lacks
    // the focus and LVS_SHOWSELALWAYS is not set, the colours found so far remain.
    if (bSelected && (nSubItem == 0 || (GetExtendedStyle() & LVS_EX_FULLROWSELECT))) {
        const bool bOwnColors = GetSelectedRowColors(crText, crBack);
        if (bOwnColors) {
            // The subclass's colours stand.
        } else if (::GetFocus() == m_hWnd) {
            crText = m_crHighLightText;
            crBack = m_crHighLight;
        } else if (GetStyle() & LVS_SHOWSELALWAYS) {
            crText = m_crWindowText;
            crBack = m_crBtnFace;
        }
    }
    pDraw->clrText = crText;
    pDraw->clrTextBk = crBack;

    CRect rect;
    if (!GetSubItemRect(nItem, nSubItem, LVIR_BOUNDS, rect))
        return;
    CRect fill = rect;
    // With grid lines on, the fill leaves out the leftmost column and the bottom row of pixels so
    // that it does not paint over the lines. The content starts one pixel further right as well.
    if (GetExtendedStyle() & LVS_EX_GRIDLINES) {
        fill.left += 1;
        fill.bottom -= 1;
        rect.left += 1;
    }
    pDC->FillSolidRect(&fill, crBack);

    // A combo cell looks like plain text until its row is selected and enabled. As DrawComboCell
    // is also what opens the drop-down, the list cannot open for a row in another state.
    if (cell.bHasCombo) {
        if (bSelected && bRowEnabled)
            DrawComboCell(pDC, nItem, nSubItem, cell, rect, crBack);
        else
            DrawCellText(pDC, nItem, nSubItem, cell, rect, crText);
    } else if (cell.nCheck != -1) {
        DrawCheckbox(pDC, nItem, nSubItem, cell, rect, crText);
    } else {
        // The text begins where the image ends; without an image the width is 0 and the text keeps
        // the whole cell.
        rect.left += DrawImage(pDC, cell, rect, crBack);
        DrawCellText(pDC, nItem, nSubItem, cell, rect, crText);
    }
}

void CXListCtrl::DrawCheckbox(CDC* pDC, int nItem, int nSubItem, const XListCell& cell, const CRect& rect,
                              COLORREF crText)
{
    const CString text = GetItemText(nItem, nSubItem);
    CRect box = XListCheckBoxRect(rect, !text.IsEmpty());
    UINT nFlags = DFCS_BUTTONCHECK;
    if (cell.nCheck > 0)
        nFlags |= DFCS_CHECKED;
    // State 2 passes the test above too, so a fixed box is drawn checked, pushed and flat.
    if (cell.nCheck == 2)
        nFlags |= DFCS_PUSHED | DFCS_FLAT;
    if (!GetEnabled(nItem))
        nFlags |= DFCS_INACTIVE;
    KorDrawThemedFrameControl(nFlags, m_hWnd, pDC->m_hDC, &box);
    if (text.IsEmpty())
        return;
    CRect textRect(box.right + 4, rect.top, rect.right, rect.bottom);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(crText);
    pDC->DrawText(text, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

// Returns the width the image takes up, which DrawCell uses to move the text; 0 when the cell has
// no image, the list has no small image list or the index is not in it.
int CXListCtrl::DrawImage(CDC* pDC, const XListCell& cell, const CRect& rect, COLORREF crBack)
{
    CImageList* pImages = GetImageList(LVSIL_SMALL);
    if (cell.nImage == -1 || pImages->GetSafeHandle() == nullptr)
        return 0;
    IMAGEINFO info = {};
    if (!pImages->GetImageInfo(cell.nImage, &info))
        return 0;
    const int width = info.rcImage.right - info.rcImage.left;
    const int height = info.rcImage.bottom - info.rcImage.top;
    // Centres the image in the row: one 16 high in a row of 20 starts 2 pixels below the top. For
    // an image taller than the row the offset is negative and the clipping below cuts off the
    // excess.
    const int top = rect.top + (rect.Height() - height) / 2;
    const COLORREF oldBack = pImages->SetBkColor(crBack);
    // SaveDC and RestoreDC confine the clipping to this image; otherwise the cells painted next
    // with the same device context would be clipped to this one.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rect);
    pImages->Draw(pDC, cell.nImage, CPoint(rect.left, top), ILD_NORMAL);
    pDC->RestoreDC(saved);
    pImages->SetBkColor(oldBack);
    return width;
}

void CXListCtrl::DrawCellText(CDC* pDC, int nItem, int nSubItem, const XListCell& cell, CRect rect, COLORREF crText)
{
    rect.left += 4;
    CString text = GetItemText(nItem, nSubItem);
    if (rect.left >= rect.right || text.IsEmpty())
        return;
    // The bold font has to be selected before the text is shortened, since both ways of shortening
    // measure with the device context's font. The pointer keeps it selected until the function
    // ends, past the DrawText call.
    std::unique_ptr<CBoldFont> pBold;
    if (cell.bBold)
        pBold = std::make_unique<CBoldFont>(pDC);
    if (cell.bCompactPath) {
        char path[MAX_PATH] = {};
        // PathCompactPathA shortens the path within its buffer, so it works on a copy, cut to
        // MAX_PATH - 1 characters; the text stored in the list view stays whole.
        lstrcpynA(path, text, MAX_PATH);
        ::PathCompactPathA(pDC->m_hDC, path, static_cast<UINT>(rect.Width()));
        text = path;
    } else {
        KorFitTextWithEllipsis(pDC, text, rect);
    }
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(crText);
    pDC->DrawText(text, &rect, ColumnAlignment(this, nSubItem) | DT_SINGLELINE | DT_VCENTER);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}

void CXListCtrl::DrawComboCell(CDC* pDC, int nItem, int nSubItem, XListCell& cell, CRect rect, COLORREF crBack)
{
    const BOOL bEnabled = IsWindowEnabled();
    CBrush frame(m_crBtnShadow);
    pDC->FrameRect(&rect, &frame);
    CRect inside = rect;
    inside.DeflateRect(2, 2);
    pDC->FillSolidRect(&inside, bEnabled ? crBack : m_crBtnFace);

    // The button is a square with the row height as its side: in a cell from 10 to 110 and 18 high
    // it spans 92 to 110, and the text gets 10 to 92.
    CRect button(rect.right - rect.Height(), rect.top, rect.right, rect.bottom);
    const CStringArray* pStrings = cell.pComboStrings;
    // A cell without text takes its initial entry the first time it is painted as a combo. The
    // base class's SetItemText is called because this class's own redraws the cell at once, which
    // would start another paint inside this one.
    if (GetItemText(nItem, nSubItem).IsEmpty() && pStrings != nullptr && cell.nComboInitial >= 0 &&
        cell.nComboInitial < pStrings->GetSize())
        CListCtrl::SetItemText(nItem, nSubItem, pStrings->GetAt(cell.nComboInitial));
    CRect textRect(rect.left, rect.top, button.left, rect.bottom);
    DrawCellText(pDC, nItem, nSubItem, cell, textRect, bEnabled ? m_crHighLightText : m_crWindowText);

    if (!cell.bComboPressed) {
        pDC->FillSolidRect(&button, m_crBtnFace);
        pDC->DrawEdge(&button, EDGE_RAISED, BF_RECT);
        DrawComboArrow(pDC, button, 0);
        return;
    }
    pDC->FillSolidRect(&button, m_crBtnFace);
    pDC->FrameRect(&button, &frame);
    DrawComboArrow(pDC, button, 1);
    // OnTimer compares the mouse position with this rectangle to tell when a pressed button is
    // left.
    m_rectComboButton = button;
    // Painting the pressed button opens the list. The null test keeps further paints from making a
    // second one, so an old list must be destroyed before another cell can open its own.
    if (m_pComboList == nullptr)
        OpenComboList(pDC, nItem, nSubItem, cell, rect);
}

void CXListCtrl::OpenComboList(CDC* pDC, int nItem, int nSubItem, XListCell& cell, const CRect& rect)
{
    m_pComboList = std::make_unique<CXComboList>();
    m_pComboList->Create(this, rect, cell.nComboHeight);
    // Without a list window a cancel puts back what the cell showed.
    m_strRestoreText = GetItemText(nItem, nSubItem);
    // The font is copied once and kept in a member, since the list box uses it without owning it
    // and it must outlive the list box window.
    if (m_ComboFont.m_hObject == nullptr) {
        LOGFONTA lf = {};
        ::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_FONT), sizeof(lf), &lf);
        m_ComboFont.CreateFontIndirect(&lf);
    }
    CListBox& listBox = m_pComboList->GetListBox();
    if (listBox.m_hWnd == nullptr)
        return;
    listBox.SetFont(&m_ComboFont, FALSE);
    const CStringArray* pStrings = cell.pComboStrings;
    if (pStrings != nullptr) {
        for (INT_PTR i = 0; i < pStrings->GetSize(); ++i) {
            if (!pStrings->GetAt(i).IsEmpty())
                listBox.AddString(pStrings->GetAt(i));
        }
    }
    // A stored choice beyond the end of the list falls back to the first entry: with 3 entries, 5
    // becomes 0.
    const int current = cell.nComboCurrent < listBox.GetCount() ? cell.nComboCurrent : 0;
    listBox.SetCurSel(current);
    // In an empty list the index 0 is not valid either, and the restore text stays what the cell
    // showed.
    if (current >= 0 && current < listBox.GetCount())
        listBox.GetText(current, m_strRestoreText);
    m_pComboList->Show();
}
