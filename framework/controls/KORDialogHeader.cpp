/*
 * Adds a painted band to an existing dialog in two steps. CreateInDialog settles the height,
 * enlarges the dialog and creates the band's window; ShiftDialogControls then makes room for it.
 * The order matters, because the second step uses the settled height and recognizes the band by
 * its window handle. Painting takes all positions from the layout object, so changed settings show
 * after Redraw.
 */
#include "KORDialogHeader.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKORDialogHeader, CWnd)

BEGIN_MESSAGE_MAP(CKORDialogHeader, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const UINT kHeaderId = 0xE900;
const UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;

void MakeTahoma(CFont& font, int nHeight, int nWeight)
{
    // The fonts are made repeatedly, and a font object that still holds a handle can't take a new
    // one.
    font.DeleteObject();
    font.CreateFont(nHeight, 0, 0, 0, nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, "Tahoma");
}

}  // namespace

CKORDialogHeader::CKORDialogHeader()
    : m_nEdgeHeight(::GetSystemMetrics(SM_CXEDGE)), m_clrBackground(::GetSysColor(COLOR_WINDOW))
{
    m_Layout.nIconWidth = ::GetSystemMetrics(SM_CXICON);
    m_Layout.nIconHeight = ::GetSystemMetrics(SM_CYICON);
}

void CKORDialogHeader::CreateInDialog(CWnd* pDialog)
{
    if (pDialog->GetSafeHwnd() == nullptr)
        return;
    m_nHeaderHeight = std::max(m_nHeaderHeight, m_Layout.NeededHeight());
    CRect window;
    pDialog->GetWindowRect(&window);
    // Only the size changes; the position arguments are ignored because of SWP_NOMOVE.
    pDialog->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_nHeaderHeight,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, -1, -1, window.Width(), m_nHeaderHeight,
             pDialog->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)));
}

void CKORDialogHeader::ShiftDialogControls(CWnd* pDialog)
{
    for (HWND hChild = ::GetWindow(pDialog->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (hChild == m_hWnd)
            continue;
        CRect rect;
        ::GetWindowRect(hChild, &rect);
        // A child window is positioned in its parent's client coordinates, while GetWindowRect
        // answers screen ones. A control at client row 12 moves to 72 under a band of 60.
        pDialog->ScreenToClient(&rect);
        ::SetWindowPos(hChild, nullptr, rect.left, rect.top + m_nHeaderHeight, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKORDialogHeader::Redraw()
{
    if (m_hWnd != nullptr)
        Invalidate();
}

void CKORDialogHeader::MakeFonts()
{
    MakeTahoma(m_DescriptionFont, m_Layout.nDescriptionFontHeight, FW_NORMAL);
    MakeTahoma(m_TitleFont, m_Layout.nTitleFontHeight, FW_BOLD);
}

BOOL CKORDialogHeader::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, which avoids flicker; OnPaint fills it.
    return TRUE;
}

void CKORDialogHeader::OnPaint()
{
    CPaintDC dc(this);
    // Making the fonts at each paint lets changed font heights take effect. An owner that sets
    // m_bOwnFonts has to create both fonts itself.
    if (!m_bOwnFonts)
        MakeFonts();
    CRect client;
    GetClientRect(&client);
    // The frame must precede the fill, which covers its top line and most of its sides and leaves
    // the bottom edge visible.
    dc.Draw3dRect(&client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(client.left, client.top, client.Width(), client.Height() - m_nEdgeHeight, m_clrBackground);
    if (m_hIcon != nullptr)
        dc.DrawIcon(m_Layout.nMargin, m_Layout.nMargin, m_hIcon);

    dc.SetBkMode(TRANSPARENT);
    const UINT nFormat = static_cast<UINT>(m_Layout.nAlignment) | kTextFormat;
    HGDIOBJ hOldFont = dc.SelectObject(m_TitleFont.m_hObject);
    CRect title = m_Layout.TitleRect(client, HasIconColumn());
    dc.DrawText(m_strTitle, &title, nFormat);
    dc.SelectObject(m_DescriptionFont.m_hObject);
    CRect description = m_Layout.DescriptionRect(client, HasIconColumn());
    dc.DrawText(m_strDescription, &description, nFormat);
    // The description font must not stay selected, since the next paint deletes and remakes it.
    dc.SelectObject(hOldFont);
}
