/*
 * A static control that paints itself, with its own font, colours, gradient, image, flashing,
 * rotation and link behaviour. The setters store state and return the label so that calls can be
 * chained; many end in Finish, which redraws on request. Font setters edit m_logFont and let
 * RebuildFont make the real font from it. OnPaint reads all this state and composes the picture in
 * a memory bitmap, while the timer and mouse handlers only change state and ask for a redraw.
 * Attach the label to its window first: styles, text and timer need one, and attaching replaces
 * m_logFont.
 */
#include "KORLabel.h"

#include "KorLabelGeometry.h"

#include <KorUxTheme.h>

#include <shellapi.h>

#include <algorithm>

using namespace Gdiplus;

IMPLEMENT_DYNAMIC(CKORLabel, CStatic)

BEGIN_MESSAGE_MAP(CKORLabel, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, &CKORLabel::OnMouseHover)
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_SETTEXT, &CKORLabel::OnSetText)
END_MESSAGE_MAP()

namespace {

const UINT_PTR FLASH_TIMER = 1;
const UINT LINK_CURSOR = 28004;
// Marks a colour as not given. It cannot clash with a value made by RGB, whose top byte is 0.
const COLORREF NO_COLOUR = static_cast<COLORREF>(-1);

}  // namespace

CKORLabel::CKORLabel()
    : m_clrText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_clrEnabledText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_clrDisabledText(::GetSysColor(COLOR_INACTIVECAPTION)),
      m_hDefaultBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)))
{
}

CKORLabel::~CKORLabel()
{
    ::DeleteObject(m_hDefaultBrush);
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
}

void CKORLabel::PreSubclassWindow()
{
    // The label starts from the font the control already has, so later setters change single
    // features of it. A null answer to WM_GETFONT means the control uses the system font.
    CStatic::PreSubclassWindow();
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    ::GetObjectA(hFont, sizeof(m_logFont), &m_logFont);
    RebuildFont();
}

BOOL CKORLabel::RebuildFont()
{
    // The current font's description is saved before the font is deleted, because m_logFont
    // already holds the wanted change. If creation fails, both m_logFont and the font go back to
    // the saved state, and FALSE lets a caller such as SetFontHeavy try something else.
    LOGFONT previous = {};
    if (m_Font.GetSafeHandle() != nullptr)
        m_Font.GetObject(sizeof(previous), &previous);
    m_Font.DeleteObject();
    BOOL bResult = m_Font.CreateFontIndirect(&m_logFont);
    if (!bResult) {
        m_logFont = previous;
        m_Font.CreateFontIndirect(&m_logFont);
    }
    return bResult;
}

CKORLabel& CKORLabel::Finish(BOOL bRedraw)
{
    if (bRedraw)
        RedrawWithParent();
    return *this;
}

void CKORLabel::RedrawWithParent()
{
    // A label that does not show yet is painted whole when it shows.
    if (m_hWnd == nullptr || !IsWindowVisible())
        return;
    // RDW_UPDATENOW paints before the call returns, so a change shows even if the caller then
    // keeps the thread busy.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    // The parent's area beneath the label is refreshed as well. The rectangle arrives in screen
    // coordinates and must be converted, since InvalidateRect expects the parent's client
    // coordinates.
    CRect rect;
    GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    pParent->InvalidateRect(&rect, TRUE);
    pParent->UpdateWindow();
}

CKORLabel& CKORLabel::SetBkColor(COLORREF clr, COLORREF clr2, BOOL bGradient, BOOL bRedraw)
{
    m_clrBack = clr;
    m_clrBack2 = clr2;
    m_bBackSet = true;
    m_bGradientBack = bGradient != FALSE;
    // The old brush is released before its handle is overwritten, or it would leak. A gradient
    // needs no brush, as OnPaint fills it from the two colours.
    if (m_hBackBrush != nullptr)
        ::DeleteObject(m_hBackBrush);
    m_hBackBrush = bGradient ? nullptr : ::CreateSolidBrush(clr);
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetTextColor(COLORREF clr, COLORREF clrHover, COLORREF clrDisabled, BOOL bRedraw)
{
    // The enabled colour is kept apart from the current one so that OnEnable can restore it.
    // Without a disabled colour the label looks the same in both states; without a hover colour
    // hover tracking is turned off.
    m_clrText = m_clrEnabledText = clr;
    m_clrDisabledText = clrDisabled == NO_COLOUR ? clr : clrDisabled;
    m_clrHover = clrHover;
    m_bHoverTracking = clrHover != NO_COLOUR;
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetText(LPCSTR lpszText, BOOL bOnlyIfChanged)
{
    if (m_hWnd == nullptr)
        return *this;
    // Comparing first spares a full repaint, and with it flicker, for callers that set the same
    // text again and again.
    if (bOnlyIfChanged) {
        CString current;
        GetWindowText(current);
        if (current == lpszText)
            return *this;
    }
    // No Finish is needed: the WM_SETTEXT sent here lands in OnSetText, which redraws.
    SetWindowText(lpszText);
    return *this;
}

LRESULT CKORLabel::OnSetText(WPARAM, LPARAM lParam)
{
    // The static control would draw the new text at once over the old one,
    // without its background; the label keeps the text and paints itself whole.
    const LRESULT result = ::DefWindowProcA(m_hWnd, WM_SETTEXT, 0, lParam);
    RedrawWithParent();
    return result;
}

CKORLabel& CKORLabel::SetFontBold(BOOL bBold, BOOL bRedraw)
{
    m_logFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetFontHeavy(BOOL bHeavy, BOOL bRedraw)
{
    m_logFont.lfWeight = bHeavy ? FW_HEAVY : FW_NORMAL;
    // RebuildFont has already put the old description back at this point, so falling back to bold
    // starts from a valid font.
    if (!RebuildFont())
        return SetFontBold(TRUE, bRedraw);
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetFontName(LPCSTR lpszFaceName, BYTE nCharSet, BOOL bRedraw)
{
    // Names longer than LF_FACESIZE - 1 characters are cut, and the copy is always terminated.
    lstrcpynA(m_logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    m_logFont.lfCharSet = nCharSet;
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetFontUnderline(BOOL bUnderline, BOOL bRedraw)
{
    m_logFont.lfUnderline = static_cast<BYTE>(bUnderline != FALSE);
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetFontItalic(BOOL bItalic, BOOL bRedraw)
{
    m_logFont.lfItalic = static_cast<BYTE>(bItalic != FALSE);
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetFontSize(int nPoints, BOOL bRedraw)
{
    CFont sized;
    // CreatePointFont counts in tenths of a point, so 9 points are passed as 90. The temporary
    // font serves only to convert points to a logical height; weight, italics and the rest stay as
    // they are in m_logFont.
    if (sized.CreatePointFont(nPoints * 10, m_logFont.lfFaceName)) {
        LOGFONT logFont = {};
        sized.GetObject(sizeof(logFont), &logFont);
        m_logFont.lfHeight = logFont.lfHeight;
        m_logFont.lfWidth = logFont.lfWidth;
        RebuildFont();
    }
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetSunken(BOOL bSunken)
{
    // SWP_DRAWFRAME makes the system recalculate the frame; without it the changed edge style
    // would not show yet.
    ModifyStyleEx(bSunken ? 0 : WS_EX_STATICEDGE, bSunken ? WS_EX_STATICEDGE : 0, SWP_DRAWFRAME);
    return *this;
}

CKORLabel& CKORLabel::SetBorder(BOOL bBorder)
{
    ModifyStyle(bBorder ? 0 : WS_BORDER, bBorder ? WS_BORDER : 0, SWP_DRAWFRAME);
    return *this;
}

CKORLabel& CKORLabel::SetLinkCursor(HCURSOR hCursor)
{
    m_hLinkCursor = hCursor;
    return *this;
}

CKORLabel& CKORLabel::SetTransparent(BOOL bTransparent, BOOL bRedraw)
{
    m_bTransparent = bTransparent != FALSE;
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    return Finish(bRedraw);
}

void CKORLabel::RestartFlashTimer(BOOL bActivate)
{
    // The old timer is stopped first, so a restart begins a fresh 500 ms period at phase 0. The
    // flag records whether SetTimer succeeded, so KillTimer is only called for a running timer.
    if (m_bFlashTimer) {
        KillTimer(FLASH_TIMER);
        m_bFlashTimer = false;
    }
    if (bActivate) {
        m_nFlashPhase = 0;
        m_bFlashTimer = SetTimer(FLASH_TIMER, 500) != 0;
    }
}

CKORLabel& CKORLabel::FlashText(BOOL bActivate)
{
    RestartFlashTimer(bActivate);
    m_nFlashKind = bActivate ? 1 : 0;
    return *this;
}

CKORLabel& CKORLabel::FlashBackground(BOOL bActivate)
{
    RestartFlashTimer(bActivate);
    if (bActivate)
        m_nFlashKind = 2;
    return *this;
}

CKORLabel& CKORLabel::SetLink(BOOL bLink, BOOL bNotifyParent)
{
    m_nLinkKind = bLink ? 1 : 0;
    m_bNotifyParent = bNotifyParent != FALSE;
    // Without SS_NOTIFY a static control lets the mouse through to the window below, and
    // OnLButtonDown would not be reached. SetMailLink and SetHoverTracking switch the same style
    // bit, so the last of these calls decides whether the label gets the mouse.
    if (bLink)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CKORLabel& CKORLabel::Set3DText(BOOL b3DText, BOOL bRaised, BOOL bRedraw)
{
    m_b3DText = b3DText != FALSE;
    m_b3DRaised = bRaised != FALSE;
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetRotationAngle(int nDegrees, BOOL bRotation, BOOL bRedraw)
{
    // GDI counts angles in tenths of a degree, counterclockwise: 45 degrees are stored as 450. The
    // separate flag picks the drawing path in OnPaint.
    m_logFont.lfEscapement = m_logFont.lfOrientation = nDegrees * 10;
    m_bRotated = bRotation != FALSE;
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::Set3DTextColor(COLORREF clr, BOOL bRedraw)
{
    m_clr3DText = clr;
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetLogFont(const LOGFONT& logFont, BOOL bRedraw)
{
    m_logFont = logFont;
    RebuildFont();
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetMailLink(BOOL bMailLink, BOOL bNotifyParent)
{
    // Plain link and mail link share m_nLinkKind, so the later call replaces the earlier one.
    m_nLinkKind = bMailLink ? 2 : 0;
    m_bNotifyParent = bNotifyParent != FALSE;
    if (bMailLink)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CKORLabel& CKORLabel::SetLinkTarget(LPCSTR lpszTarget)
{
    m_strLinkTarget = lpszTarget;
    return *this;
}

CKORLabel& CKORLabel::SetTextIndent(int nSpaces, BOOL bRedraw)
{
    m_nIndent = nSpaces;
    return Finish(bRedraw);
}

CKORLabel& CKORLabel::SetHoverTracking(BOOL bTracking)
{
    m_bHoverTracking = bTracking != FALSE;
    if (bTracking)
        ModifyStyle(0, SS_NOTIFY);
    else
        ModifyStyle(SS_NOTIFY, 0);
    return *this;
}

CKORLabel& CKORLabel::SetUsePrefix(BOOL bUsePrefix)
{
    m_bUsePrefix = bUsePrefix != FALSE;
    return *this;
}

void CKORLabel::SetGradient(int nMode, ARGB clrFrom, ARGB clrTo, int nBandHeight)
{
    m_nGradientMode = nMode;
    m_clrBandFrom = clrFrom;
    m_clrBandTo = clrTo;
    m_nBandHeight = nBandHeight;
    m_nBandDirection = 0;
}

void CKORLabel::SetImage(UINT nID)
{
    m_pImage = std::make_unique<ResBitmap>();
    // An image that fails to load is dropped, and the previous one is gone by then, so OnPaint
    // needs only a null check.
    if (!m_pImage->Load(nID, "PNG"))
        m_pImage.reset();
    RedrawWithParent();
}

BOOL CKORLabel::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows that the background is done. OnPaint covers the whole client area from
    // its bitmap, and erasing here first would flicker.
    return TRUE;
}

UINT CKORLabel::TextFormat(const CString& text) const
{
    const DWORD style = GetStyle();
    const DWORD align = style & SS_TYPEMASK;
    // SS_TYPEMASK covers a number, not separate bits, hence the comparisons. Left-aligned and
    // unlisted types get word wrapping; only SS_LEFTNOWORDWRAP goes without.
    UINT format = align == SS_CENTER           ? DT_CENTER | DT_WORDBREAK
                  : align == SS_RIGHT          ? DT_RIGHT | DT_WORDBREAK
                  : align == SS_LEFTNOWORDWRAP ? 0
                                               : DT_WORDBREAK;
    if (text.Find('\t') >= 0)
        format |= DT_EXPANDTABS;
    // DrawText centres vertically only together with DT_SINGLELINE, so text with a line break
    // keeps its lines and stays at the top.
    if ((style & SS_CENTERIMAGE) && text.Find("\r\n") < 0)
        format |= DT_VCENTER | DT_SINGLELINE;
    // One line shortened with an ellipsis, as the static control draws it.
    const DWORD ellipsis = style & SS_ELLIPSISMASK;
    if (ellipsis != 0)
        format |= DT_SINGLELINE | (ellipsis == SS_PATHELLIPSIS  ? DT_PATH_ELLIPSIS
                                   : ellipsis == SS_ENDELLIPSIS ? DT_END_ELLIPSIS
                                                                : DT_WORD_ELLIPSIS);
    return format;
}

void CKORLabel::DrawBands(CDC& dc, const CRect& client, const CString& text)
{
    const DWORD align = GetStyle() & SS_TYPEMASK;
    int textWidth = 0;
    // Only mode 3 is given a text width. Two spaces of padding are measured on the side where the
    // text ends, or on both sides when it is centred.
    if (m_nGradientMode == 3) {
        CString padded = align == SS_CENTER ? "  " + text + "  " : align == SS_RIGHT ? "  " + text : text + "  ";
        textWidth = dc.GetTextExtent(padded).cx;
    }
    Graphics graphics(dc.m_hDC);
    for (const KorGradientBand& band :
         KorLabelGradientBands(m_nGradientMode, client.Width(), client.Height(), m_nBandHeight, textWidth,
                               align == SS_CENTER || align == SS_RIGHT ? align : SS_LEFT, m_nBandDirection)) {
        // GDI+ cannot build a gradient brush on an empty rectangle, which a very small label may
        // produce.
        if (band.rect.Width <= 0 || band.rect.Height <= 0)
            continue;
        Color from(band.bReversed ? m_clrBandTo : m_clrBandFrom);
        Color to(band.bReversed ? m_clrBandFrom : m_clrBandTo);
        LinearGradientBrush brush(band.rect, from, to, static_cast<LinearGradientMode>(m_nBandDirection));
        // Tiles are mirrored at their edges, so rounding at the border of a band does not let the
        // opposite colour show as a thin line.
        brush.SetWrapMode(WrapModeTileFlipXY);
        graphics.FillRectangle(&brush, band.rect);
    }
}

void CKORLabel::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    // The objects selected before are kept and put back at the end, because a bitmap or font still
    // selected into a device context cannot be deleted properly.
    CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
    CFont* pOldFont = memory.SelectObject(&m_Font);
    // OnEraseBkgnd draws nothing, so the parent's background has to be brought in here for a
    // transparent label to show it.
    KorDrawParentBackground(this, &memory);
    memory.SetBkMode(TRANSPARENT);

    CString text;
    GetWindowText(text);
    // DrawText takes a single ampersand as the mark for an underlined letter. Doubled, "A & B"
    // becomes "A && B" and appears as "A & B" again.
    if (!m_bUsePrefix)
        text.Replace("&", "&&");

    if (m_nGradientMode != 0)
        DrawBands(memory, client, text);
    if (m_pImage != nullptr) {
        Graphics graphics(memory.m_hDC);
        graphics.DrawImage(m_pImage->Get(), 0, 0, static_cast<INT>(m_pImage->GetWidth()),
                           static_cast<INT>(m_pImage->GetHeight()));
        // The text is moved clear of the image by whole spaces. With a 16 pixel image and spaces 4
        // pixels wide, n is 16 / 4 + 1 = 5, and an indent of 3 becomes 8. The sum is at least n,
        // so the next paint with the same image and font leaves it alone.
        const int spaceWidth = std::max(1, static_cast<int>(memory.GetTextExtent(" ", 1).cx));
        const int n = static_cast<int>(m_pImage->GetWidth()) / spaceWidth + 1;
        if (m_nIndent < n)
            m_nIndent += n;
    }
    const DWORD align = GetStyle() & SS_TYPEMASK;
    // The indent consists of spaces in the text itself, added at the aligned edge; centred text
    // gets none. Right-aligned italic text gets at least two.
    if (align == SS_LEFT) {
        text = CString(' ', m_nIndent) + text;
    } else if (align == SS_RIGHT) {
        int indent = m_logFont.lfItalic ? std::max(m_nIndent, 2) : m_nIndent;
        text += CString(' ', indent);
    }
    COLORREF colour = m_bHot && m_clrHover != NO_COLOUR ? m_clrHover : m_clrText;
    // This fill covers the whole client area, so the parent's background, the bands and the image
    // drawn above remain visible only on a transparent label.
    if (!m_bTransparent) {
        if (m_bGradientBack)
            KorFillHorizontalGradient(client, &memory, m_clrBack, m_clrBack2);
        else
            ::FillRect(memory.m_hDC, &client, m_hBackBrush != nullptr ? m_hBackBrush : m_hDefaultBrush);
    }
    // In phase 0 the text takes the background colour, if one was set, and so disappears;
    // otherwise it flashes in black. This overrides the hover colour.
    if (m_nFlashKind == 1 && m_nFlashPhase == 0)
        colour = m_bBackSet ? m_clrBack : RGB(0, 0, 0);
    memory.SetTextColor(colour);

    const UINT format = TextFormat(text);
    if (m_bRotated) {
        // The origin moves to the middle of the label, and the text starts there on its baseline
        // and runs along the font's angle. This path does not wrap or align the text.
        UINT oldAlign = memory.SetTextAlign(TA_BASELINE);
        CPoint oldOrigin = memory.SetViewportOrg(client.Width() / 2, client.Height() / 2);
        memory.TextOut(0, 0, text);
        memory.SetViewportOrg(oldOrigin);
        memory.SetTextAlign(oldAlign);
    } else {
        CRect rect = client;
        memory.DrawText(text, rect, format);
        // The effect is a second copy in m_clr3DText, drawn over the first and shifted by one
        // pixel: down and right when raised, up and left otherwise.
        if (m_b3DText) {
            memory.SetTextColor(m_clr3DText);
            rect.OffsetRect(m_b3DRaised ? 1 : -1, m_b3DRaised ? 1 : -1);
            memory.DrawText(text, rect, format);
        }
    }
    paint.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(pOldFont);
    memory.SelectObject(pOldBitmap);
}

void CKORLabel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != FLASH_TIMER) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    m_nFlashPhase = m_nFlashPhase == 0 ? 1 : 0;
    RedrawWithParent();
}

void CKORLabel::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bHoverTracking) {
        if (m_bHot) {
            if (m_hLinkCursor == nullptr) {
                // The cursor is loaded once, on the first move over a hot label: the application's
                // own, else the system hand. From then on OnSetCursor uses it, as it does one
                // given through SetLinkCursor.
                m_hLinkCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(LINK_CURSOR));
                if (m_hLinkCursor == nullptr)
                    m_hLinkCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
            }
            SendMessage(STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(m_hLinkCursor));
        }
        // One request lasts until the mouse leaves, so the flag keeps further moves from repeating
        // it. With a hover time of 1 ms the label turns hot almost at once.
        if (!m_bTracking) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
            m_bTracking = ::TrackMouseEvent(&track) != FALSE;
        }
    }
    CStatic::OnMouseMove(nFlags, point);
}

LRESULT CKORLabel::OnMouseHover(WPARAM, LPARAM)
{
    m_bHot = true;
    RedrawWithParent();
    return 0;
}

void CKORLabel::OnMouseLeave()
{
    m_bHot = false;
    // The system cancels tracking when it reports the leave; clearing the flag lets the next mouse
    // move ask again.
    m_bTracking = false;
    RedrawWithParent();
}

BOOL CKORLabel::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hLinkCursor != nullptr) {
        ::SetCursor(m_hLinkCursor);
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CKORLabel::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Notifying the parent takes precedence: the parent gets KORLN_LINKCLICK and the label opens
    // nothing itself.
    if (m_bNotifyParent) {
        NMHDR notify = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(KORLN_LINKCLICK)};
        ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
    } else if (m_nLinkKind == 1) {
        CString target = m_strLinkTarget;
        // A plain link without a target opens its own visible text, while a mail link takes the
        // address from the text and does not look at m_strLinkTarget.
        if (target.IsEmpty())
            GetWindowText(target);
        ::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    } else if (m_nLinkKind == 2) {
        CString text;
        GetWindowText(text);
        ::ShellExecuteA(nullptr, nullptr, "mailto:" + text, nullptr, nullptr, SW_SHOWNORMAL);
    }
    CStatic::OnLButtonDown(nFlags, point);
}

void CKORLabel::OnEnable(BOOL bEnable)
{
    m_clrText = bEnable ? m_clrEnabledText : m_clrDisabledText;
    RedrawWithParent();
}

void CKORLabel::OnSysColorChange()
{
    ::DeleteObject(m_hDefaultBrush);
    // The brush holds a fixed colour, so a new system colour scheme needs a new brush. It fills
    // labels that have no background brush of their own.
    m_hDefaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    RedrawWithParent();
}
