/*
 * Represents one line of a menu, with its label, accelerator text, image, check mark and submenu
 * arrow, and owns the lines of its submenu. The constructor and ItemsFromMenu call each other,
 * which turns a whole HMENU into a tree of buttons. Images come from the collection shared by all
 * toolbars, and its image size also sets the line height and the width of the column left of the
 * text.
 */
#include "BCGToolbarMenuButton.h"

#include "BCGCommandManager.h"
#include "BCGGlobals.h"
#include "BCGToolBar.h"
#include "BarColours.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBCGToolbarMenuButton, CBCGToolbarButton)

namespace {
// Around the image, and the room of the text's parts.
const int kImageMargin = 4;
const int kTextGap = 8;
const int kAcceleratorGap = 24;
const int kArrowRoom = 18;
const int kSeparatorHeight = 7;
const int kTextHeight = 16;

CSize ImageSize()
{
    return CBCGToolBar::GetImages()->GetImageSize();
}

int GutterWidth()
{
    // Images 16 wide give a column of 24.
    return ImageSize().cx + 2 * kImageMargin;
}

// The label and the accelerator text.
void SplitText(const CString& strText, CString& strLabel, CString& strAccelerator)
{
    // "Open\tCtrl+O" gives the label "Open" and the accelerator "Ctrl+O". Without a tab the
    // accelerator is empty.
    const int nTab = strText.Find('\t');
    strLabel = nTab >= 0 ? strText.Left(nTab) : strText;
    strAccelerator = nTab >= 0 ? strText.Mid(nTab + 1) : CString();
}

void DrawCheckMark(CDC* pDC, const CRect& box, COLORREF clr)
{
    const CPoint c = box.CenterPoint();
    CPen pen(PS_SOLID, 2, clr);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(c.x - 4, c.y);
    pDC->LineTo(c.x - 1, c.y + 3);
    pDC->LineTo(c.x + 4, c.y - 3);
    pDC->SelectObject(pOld);
}

void DrawArrow(CDC* pDC, const CRect& rect, COLORREF clr)
{
    // The arrow spans 11 to 7 pixels from the right edge, within kArrowRoom.
    const int x = rect.right - kArrowRoom / 2 - 2;
    const int y = rect.CenterPoint().y;
    const POINT points[3] = {{x, y - 4}, {x + 4, y}, {x, y + 4}};
    CPen pen(PS_SOLID, 1, clr);
    CBrush brush;
    brush.CreateSolidBrush(clr);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
}

}  // namespace

// A submenu without any items still counts as a popup and shows its arrow.
CBCGToolbarMenuButton::CBCGToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCSTR lpszText)
    : CBCGToolbarButton(uiID, iImage, lpszText), m_bPopup(hMenu != nullptr)
{
    if (hMenu != nullptr)
        m_listCommands = ItemsFromMenu(hMenu);
}

// Takes a snapshot: later changes to the menu do not reach the items. The menu itself is only read
// and stays the caller's.
CBCGMenuItems CBCGToolbarMenuButton::ItemsFromMenu(HMENU hMenu)
{
    CBCGMenuItems items;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        char text[256] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        // A popup line carries no command of its own, so it gets ID 0.
        const UINT uiCmd = info.hSubMenu != nullptr ? 0 : info.wID;
        // Passing the submenu handle makes the constructor read the next level.
        auto item = std::make_unique<CBCGToolbarMenuButton>(uiCmd, info.hSubMenu, CMD_MGR.GetCmdImage(uiCmd), text);
        if (info.fType & MFT_SEPARATOR) {
            item->m_nStyle = TBBS_SEPARATOR;
            items.push_back(std::move(item));
            continue;
        }
        if (info.fState & MFS_DISABLED)
            item->m_nStyle |= TBBS_DISABLED;
        if (info.fState & MFS_CHECKED)
            item->m_nStyle |= TBBS_CHECKED;
        items.push_back(std::move(item));
    }
    return items;
}

// Copies the whole tree, as each child copies its own children in turn. From a button of another
// class only the common fields are taken.
void CBCGToolbarMenuButton::CopyFrom(const CBCGToolbarButton& src)
{
    CBCGToolbarButton::CopyFrom(src);
    const auto* pMenuButton = dynamic_cast<const CBCGToolbarMenuButton*>(&src);
    if (pMenuButton == nullptr)
        return;
    m_bPopup = pMenuButton->m_bPopup;
    m_listCommands.clear();
    for (const auto& item : pMenuButton->m_listCommands) {
        auto copy = std::make_unique<CBCGToolbarMenuButton>();
        copy->CopyFrom(*item);
        m_listCommands.push_back(std::move(copy));
    }
}

int CBCGToolbarMenuButton::GetItemHeight()
{
    // The taller of image and text counts: with images 15 high, the text's 16 gives a line of 22.
    return std::max(static_cast<int>(ImageSize().cy), kTextHeight) + 2 * kImageMargin - 2;
}

SIZE CBCGToolbarMenuButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL)
{
    if (IsSeparator())
        return CSize(GutterWidth(), kSeparatorHeight);
    CString strLabel, strAccelerator;
    SplitText(m_strText, strLabel, strAccelerator);
    CRect label(0, 0, 0, 0);
    // Measured with DrawText, as it is drawn, so the & before a mnemonic takes no room.
    pDC->DrawText(strLabel, label, DT_SINGLELINE | DT_CALCRECT);
    // With a column of 24 and a label of 60, the width is 24 + 8 + 60 + 18 = 110; an accelerator
    // of 40 makes it 174. The arrow's room is always included, so accelerators line up in menus
    // with submenus.
    int nWidth = GutterWidth() + kTextGap + label.Width() + kArrowRoom;
    if (!strAccelerator.IsEmpty())
        nWidth += kAcceleratorGap + pDC->GetTextExtent(strAccelerator).cx;
    return CSize(nWidth, sizeDefault.cy);
}

void CBCGToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages*, BOOL, BOOL bHighlight)
{
    const int nGutter = GutterWidth();
    if (IsSeparator()) {
        const int y = rect.CenterPoint().y;
        pDC->FillSolidRect(rect.left + nGutter + kTextGap / 2, y, rect.Width() - nGutter - kTextGap, 1,
                           globalData.clrBarShadow);
        return;
    }
    if (bHighlight)
        BCGFillFramed(pDC, rect, kBarHotFill, kBarHotBorder);
    const CSize image = ImageSize();
    const CRect box(rect.left + kImageMargin / 2, rect.top + 1, rect.left + nGutter - kImageMargin / 2,
                    rect.bottom - 1);
    const COLORREF clrText = IsDisabled() ? ::GetSysColor(COLOR_GRAYTEXT) : globalData.clrBarText;
    // Left out under the highlight, whose fill it would cover. A checked line with an image then
    // shows just the highlight, while one without an image still has its tick.
    if ((m_nStyle & TBBS_CHECKED) && !bHighlight)
        BCGFillFramed(pDC, box, kBarCheckedFill, kBarHotBorder);
    if (m_iImage >= 0)
        CBCGToolBar::GetImages()->Draw(pDC, box.left + (box.Width() - image.cx) / 2,
                                       box.top + (box.Height() - image.cy) / 2, m_iImage, IsDisabled());
    else if (m_nStyle & TBBS_CHECKED)
        DrawCheckMark(pDC, box, clrText);

    CString strLabel, strAccelerator;
    SplitText(m_strText, strLabel, strAccelerator);
    CRect text(rect.left + nGutter + kTextGap, rect.top, rect.right - kArrowRoom, rect.bottom);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    pDC->DrawText(strLabel, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Shares the label's rectangle but is aligned right; the gap added in OnCalculateSize keeps
    // them apart. An & is literal here, as in "Ctrl+&".
    if (!strAccelerator.IsEmpty())
        pDC->DrawText(strAccelerator, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (m_bPopup)
        DrawArrow(pDC, rect, clrText);
}

// Returns the upper-case letter after the first single &, or 0 without one: "Sa&ve" gives V. A
// doubled & stands for the character itself, and an & at the very end is ignored.
char CBCGToolbarMenuButton::GetMnemonic() const
{
    for (int i = 0; i + 1 < m_strText.GetLength(); ++i) {
        if (m_strText[i] != '&')
            continue;
        // The cast to unsigned char matters for accented letters, since toupper is undefined for
        // negative values other than EOF.
        if (m_strText[i + 1] != '&')
            return static_cast<char>(::toupper(static_cast<unsigned char>(m_strText[i + 1])));
        // Skips the second half of the pair, which would otherwise be taken for a marker: "R&&D"
        // gives 0, not D.
        ++i;
    }
    return 0;
}
