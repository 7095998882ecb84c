/*
 * Draws an owner-drawn button from a skin picture holding three states side by side, with an
 * optional overlay picture, a caption and a focus mark, or as a plain text link. LoadSkin cuts the
 * pictures per state, derives the disabled one in grey and computes the window's shape; OnDrawItem
 * then picks a state and paints picture, caption and focus mark in that order, sharing one
 * coordinate mapping. Mouse, timer and click handlers change flags such as m_bHot, m_bChecked and
 * m_nBlinkPhase and call Redraw. The caption font is made on first use and dropped when the size
 * changes, unless it was set explicitly.
 */
#include "KORSkinButton.h"

#include <KORFontTool.h>
#include <KORVisualManager.h>
#include <KORWinAppBase.h>
#include <KorUxTheme.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

using namespace Gdiplus;

IMPLEMENT_DYNAMIC(CKORSkinButton, CButton)

BEGIN_MESSAGE_MAP(CKORSkinButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, &CKORSkinButton::OnMouseHover)
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CKORSkinButton::OnClicked)
END_MESSAGE_MAP()

namespace {

const UINT_PTR BLINK_TIMER = 42;
// Resource id of the skin shown in place of the button's own while it blinks.
const UINT BLINK_SKIN = 1214;
const UINT LINK_CURSOR = 28004;

std::wstring Wide(const CString& text)
{
    // With -1 as the input length the count includes the terminator: "OK" gives 3, and the final
    // resize brings the string back to 2. The minimum of 1 keeps &wide[0] usable when the
    // conversion fails.
    int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

std::unique_ptr<Bitmap> ClonePart(Bitmap& source, const Rect& part)
{
    // Returns null both when no clone was made and when the clone reports an error, so callers
    // have a single case to test. The copy is 32-bit with alpha whatever the source format.
    std::unique_ptr<Bitmap> clone(source.Clone(part, PixelFormat32bppARGB));
    if (clone != nullptr && clone->GetLastStatus() != Ok)
        clone.reset();
    return clone;
}

HCURSOR LoadLinkCursor()
{
    HCURSOR hCursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(LINK_CURSOR));
    return hCursor != nullptr ? hCursor : ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
}

}  // namespace

CKORSkinButton::CKORSkinButton()
{
    m_States[KOR_SKIN_DISABLED].textColour = 0xFFD3D3D3;
}

CKORSkinButton::~CKORSkinButton()
{
    // The menu belongs to the button; OnClicked likewise destroys the old one before it builds a
    // new one.
    if (m_hPopupMenu != nullptr)
        ::DestroyMenu(m_hPopupMenu);
}

BOOL CKORSkinButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // The low four bits hold the button type, so they are cleared before BS_OWNERDRAW is set;
    // merely adding it would mix two types.
    cs.style = (cs.style & ~0x0F) | BS_OWNERDRAW;
    cs.dwExStyle |= WS_EX_TRANSPARENT;
    return CButton::PreCreateWindow(cs);
}

void CKORSkinButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // Repeats the style changes of PreCreateWindow, because a button from a dialog template that
    // is subclassed never passes through there.
    ModifyStyle(0x0F, BS_OWNERDRAW);
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    HWND hParent = ::GetParent(m_hWnd);
    HFONT hFont = hParent != nullptr ? reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0)) : nullptr;
    // Must come before the next assignment, because SetCaptionFont also clears the pending font.
    // The parent's font is only noted here; DrawCaption turns it into a GDI+ font when it is first
    // needed.
    SetCaptionFont(nullptr);
    m_pendingCaptionFont = hFont;
}

// Sets the font and cancels a pending one. Null means that DrawCaption creates a fitting font at
// the next drawing.
void CKORSkinButton::SetCaptionFont(std::unique_ptr<Font> pFont)
{
    m_pendingCaptionFont.reset();
    m_pCaptionFont = std::move(pFont);
}

void CKORSkinButton::LoadSkin(UINT nOverlayID, UINT nSkinID, int nPlacement, LPCSTR lpSkinType, LPCSTR lpOverlayType)
{
    // Skins loaded while blinking are not remembered, so StopBlinking returns to the last one
    // loaded before.
    if (m_nBlinkPhase == 0) {
        m_nRememberedOverlay = nOverlayID;
        m_nRememberedSkin = nSkinID;
        // A resource type is either a small number or a string pointer. Kind 1 stands for bitmap
        // resources and 2 for the rest, which StopBlinking loads as "PNG".
        m_nRememberedKind = IS_INTRESOURCE(lpSkinType) && lpSkinType == RT_BITMAP ? 1 : 2;
    }
    LoadSkinPictures(nOverlayID, nSkinID, nPlacement, lpSkinType, lpOverlayType);
    if (m_pFontFamily == nullptr)
        m_pFontFamily = KorCreateSansSerifFamily();
    Redraw();
}

// Loads and cuts the pictures without touching the remembered ids, which lets StartBlinking use it
// for a temporary skin.
void CKORSkinButton::LoadSkinPictures(UINT nOverlayID, UINT nSkinID, int nPlacement, LPCSTR lpSkinType,
                                      LPCSTR lpOverlayType)
{
    m_bTextOnly = false;
    m_nPlacement = nPlacement;
    m_pSkin = std::make_unique<ResBitmap>();
    m_pSkin->Load(nSkinID, lpSkinType);
    m_pOverlay.reset();
    for (KorSkinState& state : m_States)
        state.pOverlay.reset();
    if (nOverlayID != 0) {
        m_pOverlay = std::make_unique<ResBitmap>();
        if (m_pOverlay->Load(nOverlayID, lpOverlayType)) {
            Bitmap& overlay = *m_pOverlay->Get();
            // The overlay holds three equal parts side by side: a width of 48 gives parts of 16 at
            // x = 0, 16 and 32.
            const INT third = static_cast<INT>(overlay.GetWidth()) / 3;
            const INT height = static_cast<INT>(overlay.GetHeight());
            for (int i = 0; i < 3; ++i)
                m_States[i].pOverlay = ClonePart(overlay, Rect(i * third, 0, third, height));
            // The picture has no part for the disabled state, so it is made from the first part in
            // shades of grey.
            m_States[KOR_SKIN_DISABLED].pOverlay.reset(
                m_States[0].pOverlay != nullptr
                    ? KorCreateGrayscaleBitmap(*m_States[0].pOverlay, m_clrKeyLow, m_clrKeyHigh)
                    : nullptr);
        } else {
            // Later code reads a non-null m_pOverlay as a usable overlay, so a failed load must
            // not leave the object behind.
            m_pOverlay.reset();
        }
    }
    const INT stateWidth = static_cast<INT>(m_pSkin->GetWidth()) / 3;
    const INT height = static_cast<INT>(m_pSkin->GetHeight());
    // A skin less than three pixels wide has no state to cut out.
    if (stateWidth <= 0)
        return;
    // Placement kind 1 gives the window the size of one state of the skin.
    if ((nPlacement & 0x0F) == 1 && m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, stateWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The geometries are copied out because the description is applied to one contiguous array,
    // and copied back into the states afterwards.
    KorSkinStateGeometry geometry[KOR_SKIN_STATE_COUNT];
    for (int i = 0; i < KOR_SKIN_STATE_COUNT; ++i) {
        KorSkinState& state = m_States[i];
        state.pPicture.reset();
        // Old cells must go, or BuildNineCellPictures could stretch parts of the previous skin.
        for (auto& cell : state.cells)
            cell.reset();
        if (i < 3) {
            state.geometry.source = Rect(i * stateWidth, 0, stateWidth, height);
            state.pPicture = ClonePart(*m_pSkin->Get(), state.geometry.source);
        } else {
            // The disabled state has no part of its own: it uses the first state's source
            // rectangle and a grey copy of its picture.
            state.geometry.source = m_States[0].geometry.source;
            if (m_States[0].pPicture != nullptr)
                state.pPicture.reset(KorCreateGrayscaleBitmap(*m_States[0].pPicture, m_clrKeyLow, m_clrKeyHigh));
        }
        geometry[i] = state.geometry;
    }
    // The layout description is a string resource with the same id as the skin. If there is none,
    // the zeroed buffer leaves an empty description.
    char description[512] = {};
    ::LoadStringA(AfxGetResourceHandle(), nSkinID, description, sizeof(description));
    KorApplySkinDescription(description, m_bShowText, m_pOverlay != nullptr, geometry);
    for (int i = 0; i < KOR_SKIN_STATE_COUNT; ++i)
        m_States[i].geometry = geometry[i];

    // Both branches end with a new window region; the nine-cell one computes it after stretching.
    if ((nPlacement & 0x0F) == 7)
        BuildNineCellPictures(true);
    else
        UpdateWindowRegionFromStates();
}

// Unites the shapes of the state pictures, so the outline stays the same when the state changes.
// The result is in picture pixels; DrawPicture scales it to the window.
void CKORSkinButton::UpdateWindowRegionFromStates()
{
    m_Region.MakeEmpty();
    for (KorSkinState& state : m_States) {
        if (state.pPicture == nullptr)
            continue;
        Region stateRegion;
        KorRegionFromBitmap(stateRegion, *state.pPicture, m_clrKeyLow, FALSE);
        m_Region.Union(&stateRegion);
    }
}

// Builds each state's picture at window size from nine cells. With bCut the cells are first cut
// from the loaded pictures; without it the stored cells are reused, since pPicture already holds a
// stretched result that must not be cut again.
void CKORSkinButton::BuildNineCellPictures(bool bCut)
{
    if (m_States[0].pPicture == nullptr && m_States[0].cells[0] == nullptr)
        return;
    if (bCut) {
        for (KorSkinState& state : m_States) {
            if (state.pPicture == nullptr)
                continue;
            KorNineCellSources(static_cast<int>(state.pPicture->GetWidth()),
                               static_cast<int>(state.pPicture->GetHeight()), state.sourceCells);
            for (size_t c = 0; c < std::size(state.cells); ++c)
                state.cells[c] = ClonePart(*state.pPicture, state.sourceCells[c]);
        }
    }
    // Stays 0 by 0 while there is no window; the target size is then worked out from an empty
    // client area.
    CRect client;
    if (m_hWnd != nullptr)
        GetClientRect(&client);
    const Size target = KorNineCellTargetSize(m_States[0].sourceCells, client.Width(), client.Height());
    ImageAttributes keyed;
    // Pixels in the key colour range are not drawn, so they remain transparent in the new picture.
    keyed.SetColorKey(Color(m_clrKeyLow), Color(m_clrKeyHigh));
    for (KorSkinState& state : m_States) {
        KorNineCellDestinations(state.sourceCells, target, state.destCells);
        auto stretched = std::make_unique<Bitmap>(target.Width, target.Height, PixelFormat32bppARGB);
        {
            // The inner block ends the Graphics object before its bitmap is handed over to the
            // state.
            Graphics graphics(stretched.get());
            for (size_t c = 0; c < std::size(state.destCells); ++c) {
                const Rect& to = state.destCells[c];
                if (state.cells[c] == nullptr || to.Width <= 0 || to.Height <= 0)
                    continue;
                const Rect& from = state.sourceCells[c];
                // Middle column and row: a source one pixel smaller, so no edge pixel bleeds into the stretch.
                INT srcWidth = c % 3 == 1 ? from.Width - 1 : from.Width;
                // Cells are numbered row by row, so c / 3 is the row and c % 3 the column: cell 4
                // loses a pixel in both directions, cell 1 in width only.
                INT srcHeight = c / 3 == 1 ? from.Height - 1 : from.Height;
                graphics.DrawImage(state.cells[c].get(), to, 0, 0, srcWidth, srcHeight, UnitPixel, &keyed);
            }
        }
        state.pPicture = std::move(stretched);
    }
    UpdateWindowRegionFromStates();
}

// Drops the drawing buffers and then asks for a repaint. Before the window exists only the buffers
// are released, so the setters can be called early.
void CKORSkinButton::Redraw()
{
    ReleaseBuffers();
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

void CKORSkinButton::CreateToolTip()
{
    // Rebuilt from scratch each time; an empty text therefore removes an existing tip and creates
    // no new one.
    if (m_ToolTip.m_hWnd != nullptr)
        m_ToolTip.DestroyWindow();
    if (m_strToolTip.IsEmpty() || m_hWnd == nullptr || !m_ToolTip.Create(this))
        return;
    CRect client;
    GetClientRect(&client);
    // Tool id 1 is used again in OnSize to adjust the rectangle.
    m_ToolTip.AddTool(this, m_strToolTip, &client, 1);
    // A quarter of the screen width; setting a maximum width also lets long texts wrap over
    // several lines.
    m_ToolTip.SetMaxTipWidth(::GetSystemMetrics(SM_CXFULLSCREEN) / 4);
    m_ToolTip.Activate(m_bToolTipActive);
}

void CKORSkinButton::SetToolTipText(UINT nStringID)
{
    // Zeroed, so a missing string resource gives an empty text, which removes the tip.
    char text[1024] = {};
    ::LoadStringA(AfxGetResourceHandle(), nStringID, text, sizeof(text));
    SetToolTipText(text, TRUE);
}

void CKORSkinButton::SetToolTipText(LPCSTR lpszText, BOOL bActivate)
{
    m_strToolTip = lpszText != nullptr ? lpszText : "";
    m_bToolTipActive = bActivate != FALSE;
    CreateToolTip();
}

void CKORSkinButton::SetTextFont(HFONT hFont)
{
    SetCaptionFont(std::unique_ptr<Font>(KorCreateGdipFontFromHFont(hFont)));
    m_pFontFamily.reset();
    // Keeps OnSize from throwing this font away in favour of one that fits the height.
    m_bFontSetExplicitly = true;
    Redraw();
}

// Turns the button into a text link: no skin is drawn, the focus mark is off and a hand cursor is
// used unless a cursor is already set. Loading a skin ends this mode.
void CKORSkinButton::SetTextColors(ARGB normal, ARGB hot, ARGB pressed)
{
    m_bTextOnly = true;
    // White with an alpha of 0 stands for "use the default"; opaque white is 0xFFFFFFFF and can
    // still be asked for.
    const ARGB DEFAULT = 0xFFFFFF;
    normal = normal == DEFAULT ? 0xFF000000 : normal;
    hot = hot == DEFAULT ? 0xFF0000CD : hot;
    // Comes after hot has been resolved: with three defaults the colours are black, 0xFF0000CD and
    // again 0xFF0000CD.
    pressed = pressed == DEFAULT ? hot : pressed;
    m_States[KOR_SKIN_NORMAL].textColour = normal;
    m_States[KOR_SKIN_HOT].textColour = hot;
    m_States[KOR_SKIN_PRESSED].textColour = pressed;
    SetCaptionFont(nullptr);
    m_bFocusMark = false;
    m_bFocusEllipse = false;
    if (m_hCursor == nullptr)
        m_hCursor = LoadLinkCursor();
    Redraw();
}

void CKORSkinButton::StartBlinking()
{
    // Phase 1 and 2 are the two blinking pictures, 0 means not blinking. ChooseState lets a phase
    // override the button's real state.
    m_nBlinkPhase = 1;
    // The button's own overlay stays on the blinking skin.
    LoadSkinPictures(m_nRememberedOverlay, BLINK_SKIN, m_nPlacement, "PNG", m_nRememberedKind == 1 ? RT_BITMAP : "PNG");
    Redraw();
    SetTimer(BLINK_TIMER, 500);
}

void CKORSkinButton::StopBlinking()
{
    KillTimer(BLINK_TIMER);
    // Must be 0 before LoadSkin, which otherwise would not record the skin it loads.
    m_nBlinkPhase = 0;
    // No skin was loaded before the blinking, so there is nothing to go back to.
    if (m_nRememberedSkin == 0)
        return;
    LPCSTR type = m_nRememberedKind == 1 ? RT_BITMAP : "PNG";
    LoadSkin(m_nRememberedOverlay, m_nRememberedSkin, m_nPlacement, type, type);
}

void CKORSkinButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != BLINK_TIMER) {
        CButton::OnTimer(nIDEvent);
        return;
    }
    // Swaps the normal and hot pictures at each tick of 500 ms, so a full cycle takes one second.
    m_nBlinkPhase = m_nBlinkPhase == 1 ? 2 : 1;
    Redraw();
}

// Takes a zero-based index; one out of range changes nothing. The text is set before the parent is
// notified, so the parent already reads the new choice.
BOOL CKORSkinButton::SelectChoice(int n)
{
    if (n < 0 || n >= static_cast<int>(m_Choices.size()))
        return FALSE;
    m_nSelectedChoice = n;
    SetWindowText(m_Choices[n].first);
    NMHDR notify = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_CLICK)};
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, notify.idFrom, reinterpret_cast<LPARAM>(&notify));
    return TRUE;
}

BOOL CKORSkinButton::OnClicked()
{
    if (!m_Choices.empty()) {
        if (m_hPopupMenu != nullptr)
            ::DestroyMenu(m_hPopupMenu);
        m_hPopupMenu = ::CreatePopupMenu();
        // Command ids start at 1, because TrackPopupMenu returns 0 when the menu is closed without
        // a choice. The second entry has id 2 and becomes SelectChoice(1).
        for (size_t i = 0; i < m_Choices.size(); ++i)
            ::AppendMenuA(m_hPopupMenu, MF_STRING, i + 1, m_Choices[i].first);
        m_hMenuCommandWnd = m_hWnd;
    }
    if (m_hPopupMenu != nullptr) {
        Redraw();
        // A position of -1 shows the menu itself, another value one of its submenus.
        HMENU hMenu = m_nSubMenuPosition == -1 ? m_hPopupMenu : ::GetSubMenu(m_hPopupMenu, m_nSubMenuPosition);
        // Sent before the menu opens, so the receiver can still change its entries.
        if (m_hMenuNotifyWnd != nullptr)
            ::SendMessageA(m_hMenuNotifyWnd, m_nMenuNotifyMessage, reinterpret_cast<WPARAM>(hMenu), m_lMenuNotifyParam);
        CRect window;
        GetWindowRect(&window);
        int command = static_cast<int>(::TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                        window.left, window.bottom, 0, m_hWnd, nullptr));
        // SelectChoice refuses indexes beyond the list, so a menu without choices only posts its
        // command.
        if (command >= 1)
            SelectChoice(command - 1);
        Redraw();
        // Posted, not sent, so the command is handled after this click has been finished.
        if (command != 0 && m_hMenuCommandWnd != nullptr)
            ::PostMessageA(m_hMenuCommandWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
    } else if (m_bToggleMode) {
        // Reached only without a menu: a button with a menu does not toggle.
        m_bChecked = !m_bChecked;
        m_bHot = false;
        Redraw();
    }
    // In a reflected handler FALSE means not consumed, so the parent still receives the click.
    return FALSE;
}

void CKORSkinButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // Tracking is requested once per visit of the mouse; WM_MOUSELEAVE ends it and OnMouseLeave
    // clears the flag. The hover time of 1 ms makes the button hot almost at once.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    // Set at each move, because Windows puts the class cursor back while the mouse moves.
    if (m_hCursor != nullptr)
        ::SetCursor(m_hCursor);
}

LRESULT CKORSkinButton::OnMouseHover(WPARAM, LPARAM)
{
    m_bHot = true;
    Redraw();
    // Builds the tip anew for the button's current text and client area.
    CreateToolTip();
    return 0;
}

void CKORSkinButton::OnMouseLeave()
{
    m_bTracking = false;
    m_bHot = false;
    Redraw();
}

void CKORSkinButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    Redraw();
    if (m_bLinkMode) {
        // Without a target the caption is used and stored, so a later change of the caption no
        // longer alters the link.
        if (m_strLinkTarget.IsEmpty())
            GetWindowText(m_strLinkTarget);
        if (!m_strLinkTarget.IsEmpty())
            ::ShellExecuteA(m_hWnd, "open", m_strLinkTarget, nullptr, nullptr, SW_SHOW);
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CKORSkinButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    Redraw();
    CButton::OnLButtonUp(nFlags, point);
}

void CKORSkinButton::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    // A font made by DrawCaption for a skinned button follows the text height, so it is dropped
    // here and made again for the new size.
    if (!m_bFontSetExplicitly)
        SetCaptionFont(nullptr);
    if (m_ToolTip.m_hWnd != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_ToolTip.SetToolRect(this, 1, &client);
    }
    // The cells are already cut; only the stretching depends on the window size.
    if ((m_nPlacement & 0x0F) == 7 && !m_bTextOnly)
        BuildNineCellPictures(false);
}

BOOL CKORSkinButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_ToolTip.m_hWnd != nullptr && CKORVisualManager::GetInstance()->AreToolTipsOn() &&
        pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_ToolTip.RelayEvent(pMsg);
    // In this mode the press itself is reported as a click. The message is consumed, so
    // OnLButtonDown and the usual press and release handling do not run.
    if (m_bClickOnPress && pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_hWnd) {
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                       reinterpret_cast<LPARAM>(m_hWnd));
        return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CKORSkinButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (HandleMessage(m_hWnd, message, result)) {
        if (pResult != nullptr)
            *pResult = result;
        return TRUE;
    }
    // A new text is stored through DefWindowProc directly and the button is redrawn through its
    // own Redraw. An unchanged or null text takes the normal path.
    if (m_bShowText && message == WM_SETTEXT) {
        CString current;
        GetWindowText(current);
        if (lParam != 0 && current != reinterpret_cast<LPCSTR>(lParam)) {
            LRESULT set = DefWindowProc(message, wParam, lParam);
            Redraw();
            if (pResult != nullptr)
                *pResult = set;
            return TRUE;
        }
    }
    // The font is converted and the message still goes on to the base class. Unlike SetTextFont,
    // this does not mark the font as explicit, so the next OnSize drops it.
    if (m_bShowText && message == WM_SETFONT && wParam != 0) {
        SetCaptionFont(std::unique_ptr<Font>(KorCreateGdipFontFromHFont(reinterpret_cast<HFONT>(wParam))));
        m_pFontFamily.reset();
    }
    return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

void CKORSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CGdiPlusDoubleBuffering::DrawItem(*lpDrawItemStruct);
}

// The order decides: blinking beats disabled, disabled beats pressed or checked, and the mouse
// counts last.
int CKORSkinButton::ChooseState(UINT itemState) const
{
    if (m_nBlinkPhase == 1)
        return KOR_SKIN_NORMAL;
    if (m_nBlinkPhase == 2)
        return KOR_SKIN_HOT;
    if (itemState & ODS_DISABLED)
        return KOR_SKIN_DISABLED;
    if ((itemState & ODS_SELECTED) || (m_bToggleMode && m_bChecked))
        return KOR_SKIN_PRESSED;
    return m_bHot ? KOR_SKIN_HOT : KOR_SKIN_NORMAL;
}

// Carries a rectangle from picture to window coordinates. Nine-cell skins stretch unevenly and
// need a mapping per cell; the others use the matrix, which DrawPicture must have filled first.
Rect CKORSkinButton::MapStateRect(const KorSkinState& state, const Rect& rect, Matrix& mapping) const
{
    if ((m_nPlacement & 0x0F) == 7)
        return KorMapRectNineCell(rect, state.sourceCells, state.destCells);
    Rect mapped = rect;
    KorTransformRect(mapping, mapped);
    return mapped;
}

void CKORSkinButton::DrawPicture(Graphics& graphics, const Rect& item, const KorSkinState& state, bool bNormal,
                                 Matrix& mapping)
{
    Bitmap& picture = *state.pPicture;
    const INT w = static_cast<INT>(picture.GetWidth()), h = static_cast<INT>(picture.GetHeight());
    Rect dest;
    KorSkinDestination(m_nPlacement, item, w, h, dest);
    const bool nineCell = (m_nPlacement & 0x0F) == 7;
    if (!nineCell && w > 0 && h > 0) {
        // GDI+ puts each new step in front, so points are scaled first and then moved. A 50 by 20
        // picture drawn at (5,5) as 100 by 40 takes its point (10,10) to (25,25).
        mapping.Translate(static_cast<REAL>(dest.X), static_cast<REAL>(dest.Y));
        mapping.Scale(static_cast<REAL>(dest.Width) / w, static_cast<REAL>(dest.Height) / h);
    }
    // The window takes the shape of the opaque parts.
    std::unique_ptr<Region> shape(m_Region.Clone());
    // Nine-cell pictures already have the window's size, so their region needs no scaling.
    if (!nineCell)
        shape->Transform(&mapping);
    // An empty region would hide the button completely, so it is not applied.
    if (!shape->IsEmpty(&graphics)) {
        // SetWindowRgn takes ownership of the handle, so it is not deleted here. No redraw is
        // requested, because the button is being drawn at this moment.
        HRGN hRegion = shape->GetHRGN(&graphics);
        if (hRegion != nullptr)
            ::SetWindowRgn(m_hWnd, hRegion, FALSE);
    }
    // With bit 0x10 the overlay is painted into a copy of the picture and stretched along with it;
    // without the bit it keeps its own size and only its centre is mapped.
    const bool composed = (m_nPlacement & 0x10) != 0 && state.pOverlay != nullptr;
    Rect overlayRect;
    if (state.pOverlay != nullptr) {
        Point centre = state.geometry.overlayCentre;
        if (!(m_nPlacement & 0x10)) {
            if (nineCell) {
                centre = KorMapPointNineCell(centre, state.sourceCells, state.destCells);
            } else {
                Point p[1] = {centre};
                mapping.TransformPoints(p, std::size(p));
                centre = p[0];
            }
        }
        const INT ow = static_cast<INT>(state.pOverlay->GetWidth()), oh = static_cast<INT>(state.pOverlay->GetHeight());
        // Centres the overlay: 16 by 16 around (25,25) starts at (17,17).
        overlayRect = Rect(centre.X - ow / 2, centre.Y - oh / 2, ow, oh);
    }
    ImageAttributes keyed;
    keyed.SetColorKey(Color(m_clrKeyLow), Color(m_clrKeyHigh));
    if (composed) {
        // Works on a copy, so the state's stored picture stays free of the overlay for the next
        // drawing.
        std::unique_ptr<Bitmap> copy = ClonePart(picture, Rect(0, 0, w, h));
        if (copy != nullptr) {
            Graphics onCopy(copy.get());
            onCopy.DrawImage(state.pOverlay.get(), overlayRect, 0, 0, overlayRect.Width, overlayRect.Height, UnitPixel,
                             &keyed);
            graphics.DrawImage(copy.get(), dest, 0, 0, w, h, UnitPixel, &keyed);
        }
        return;
    }
    if (bNormal && m_bGreyNormalState) {
        CKORVisualManager* pManager = CKORVisualManager::GetInstance();
        // The step is a percentage: 10 adds 0.1 to each colour channel.
        const REAL lift = static_cast<REAL>(
            pManager->m_dCaptionLuminanceStep[m_bBrightnessChoice ? KOR_CAPTION_MAIN : KOR_CAPTION_DIALOG] / 100.0);
        // The first three rows give red, green and blue the same weighted sum, whose weights add
        // up to 1; the fourth keeps alpha and the last adds the lift.
        ColorMatrix grey = {{{0.3f, 0.3f, 0.3f, 0, 0},
                             {0.59f, 0.59f, 0.59f, 0, 0},
                             {0.11f, 0.11f, 0.11f, 0, 0},
                             {0, 0, 0, 1, 0},
                             {lift, lift, lift, 0, 1}}};
        keyed.SetColorMatrix(&grey);
    }
    graphics.DrawImage(&picture, dest, 0, 0, w, h, UnitPixel, &keyed);
    if (state.pOverlay != nullptr) {
        // Separate attributes, so the grey matrix affects the picture but not the overlay.
        ImageAttributes overlayKey;
        overlayKey.SetColorKey(Color(m_clrKeyLow), Color(m_clrKeyHigh));
        graphics.DrawImage(state.pOverlay.get(), overlayRect, 0, 0, overlayRect.Width, overlayRect.Height, UnitPixel,
                           &overlayKey);
    }
}

void CKORSkinButton::DrawCaption(Graphics& graphics, const Rect& item, const KorSkinState& state, Matrix& mapping)
{
    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty())
        return;
    // Converts the noted window font now; SetCaptionFont clears the pending entry, so it happens
    // once.
    if (m_pendingCaptionFont)
        SetCaptionFont(std::unique_ptr<Font>(KorCreateGdipFontFromHFont(*m_pendingCaptionFont)));
    // GDI+ accepts contrast values from 0 to 12; another value leaves the rendering settings
    // alone.
    if (m_nTextContrast >= 0 && m_nTextContrast <= 12) {
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
        graphics.SetTextContrast(static_cast<UINT>(m_nTextContrast));
    }
    SolidBrush brush{Color(state.textColour)};
    std::unique_ptr<StringFormat> format(StringFormat::GenericDefault()->Clone());
    format->SetHotkeyPrefix(HotkeyPrefixShow);
    format->SetLineAlignment(StringAlignmentCenter);
    int alignment = m_nTextAlignment;
    // A negative setting follows the button style. BS_CENTER covers both the left and the right
    // bit, so neither or both of them mean centred.
    if (alignment < 0) {
        const DWORD style = GetStyle() & BS_CENTER;
        alignment = style == BS_LEFT ? 0 : style == BS_RIGHT ? 2 : 1;
    }
    format->SetAlignment(static_cast<StringAlignment>(alignment));

    Rect area;
    if (m_bTextOnly) {
        area = item;
        if (m_pCaptionFont == nullptr) {
            std::unique_ptr<Font> base;
            CKORFontTool::ForApplication().CreateGdipFont(12, &base);
            FontFamily family;
            if (base != nullptr)
                base->GetFamily(&family);
            INT style = base != nullptr ? base->GetStyle() : FontStyleRegular;
            // Takes the first style the font family offers: bold underlined, then underlined, then
            // bold.
            for (INT wanted : {FontStyleBold | FontStyleUnderline, static_cast<INT>(FontStyleUnderline),
                               static_cast<INT>(FontStyleBold)}) {
                if (family.IsStyleAvailable(wanted)) {
                    style = wanted;
                    break;
                }
            }
            LOGFONT windowFont = {};
            HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
            REAL size = base != nullptr ? base->GetSize() : 12;
            // The window font's height replaces the default size. It is usually negative, meaning
            // character height, hence the absolute value: -16 gives 16 pixels.
            if (hFont != nullptr && ::GetObjectA(hFont, sizeof(windowFont), &windowFont) != 0 &&
                windowFont.lfHeight != 0)
                size = static_cast<REAL>(std::abs(windowFont.lfHeight));
            std::unique_ptr<FontFamily> fallback;
            if (base == nullptr)
                fallback = KorCreateSansSerifFamily();
            const FontFamily* chosen = base != nullptr ? &family : fallback.get();
            if (chosen != nullptr)
                m_pCaptionFont = std::make_unique<Font>(chosen, size, style, UnitPixel);
        }
    } else {
        area = MapStateRect(state, state.geometry.textRect, mapping);
        if (m_pCaptionFont == nullptr) {
            std::unique_ptr<FontFamily> fallback;
            if (m_pFontFamily == nullptr)
                fallback = KorCreateSansSerifFamily();
            const FontFamily* family = m_pFontFamily != nullptr ? m_pFontFamily.get() : fallback.get();
            // Two pixels less than the text area and at least 1: a height of 20 gives an 18 pixel
            // font. The font is kept until SetCaptionFont replaces it.
            if (family != nullptr)
                m_pCaptionFont = std::make_unique<Font>(family, static_cast<REAL>(std::max(1, area.Height - 2)),
                                                        m_nFontStyle, UnitPixel);
        }
    }
    if (m_pCaptionFont == nullptr)
        return;
    std::string text = static_cast<LPCSTR>(caption);
    if (m_bShortenText) {
        // The callback measures a candidate with the same font and format as the final drawing, so
        // the shortened text is judged by its real width.
        text = KorShortenCaption(text, static_cast<float>(area.Width), [&](const std::string& candidate) {
            RectF bounds;
            std::wstring wide = Wide(candidate.c_str());
            graphics.MeasureString(wide.c_str(), -1, m_pCaptionFont.get(), PointF(0, 0), format.get(), &bounds);
            return bounds.Width;
        });
    }
    std::wstring wide = Wide(text.c_str());
    if (m_bTextOnly) {
        RectF layout(static_cast<REAL>(area.X), static_cast<REAL>(area.Y), static_cast<REAL>(area.Width),
                     static_cast<REAL>(area.Height));
        graphics.DrawString(wide.c_str(), -1, m_pCaptionFont.get(), layout, format.get(), &brush);
        return;
    }
    // The point is the anchor for the alignment: for an area at x = 10 with width 80 it is 10 on
    // the left, 90 on the right and 50 in the centre.
    REAL x = alignment == 0 ? area.X : alignment == 2 ? area.GetRight() : area.X + area.Width / 2.0f;
    REAL y = area.Y + area.Height / 2.0f;
    graphics.DrawString(wide.c_str(), -1, m_pCaptionFont.get(), PointF(x, y), format.get(), &brush);
}

void CKORSkinButton::DrawFocusMark(Graphics& graphics, const KorSkinState& state, Matrix& mapping)
{
    Rect focus = MapStateRect(state, state.geometry.focusRect, mapping);
    Pen pen(Color(m_clrFocus), 1.0f);
    pen.SetDashStyle(m_bFocusEllipse ? DashStyleDash : DashStyleDot);
    if (m_bFocusEllipse)
        graphics.DrawEllipse(&pen, focus);
    else
        graphics.DrawRectangle(&pen, focus);
}

void CKORSkinButton::OnDrawItem(Graphics& graphics, const Rect& rect, UINT, UINT, UINT itemState, ULONG_PTR)
{
    // Comes first, because the skin and the text leave parts of the button unpainted.
    KorDrawParentBackgroundGdip(graphics, m_hWnd);
    const int chosen = ChooseState(itemState);
    const KorSkinState& state = m_States[chosen];
    // Starts as identity and is filled by DrawPicture, so the picture must come before the caption
    // and the focus mark; without a picture their rectangles are used unchanged.
    Matrix mapping;
    if (!m_bTextOnly) {
        // Placement kinds above 7 show nothing but the parent's background.
        if ((m_nPlacement & 0x0F) > 7)
            return;
        if (state.pPicture != nullptr)
            DrawPicture(graphics, rect, state, chosen == KOR_SKIN_NORMAL, mapping);
        const Rect& text = state.geometry.textRect;
        if (m_bShowText && text.Width > 0 && text.Height > 0)
            DrawCaption(graphics, rect, state, mapping);
    } else {
        DrawCaption(graphics, rect, state, mapping);
    }
    if ((itemState & ODS_FOCUS) && m_bFocusMark)
        DrawFocusMark(graphics, state, mapping);
}
