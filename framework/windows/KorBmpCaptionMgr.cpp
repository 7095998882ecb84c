/*
 * Draws a bitmap caption, and optionally a bottom strip, inside the client area of a window and
 * puts skinned buttons on it. Attach comes first: it loads the images, makes grey copies for the
 * inactive state, refits a dialog's frame and creates the buttons. After that the window's owner
 * passes painting to PaintCaption and messages to HandleFrameMessage. The frame window carries the
 * strips and buttons, while the target window receives the system commands; they may be the same
 * window. A change of the settings key only invalidates the caption, and the next painting lays
 * the buttons out by the new setting.
 */
#include "KorBmpCaptionMgr.h"

#include "KORResizeableWnd.h"
#include "KORVisualManager.h"
#include "KORWinAppBase.h"
#include "KorGdiPlus.h"
#include "KorProfileKeys.h"
#include "KorProgramIcons.h"
#include "KorTrace.h"

#include <KORSkinButton.h>
#include <KorWindowUtils.h>

#include <shlwapi.h>

#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

const char SOURCE[] = ".\\KorBmpCaptionMgr";
// Same order as g_buttonIds. The index 0 close, 1 minimize, 2 maximize, 3 restore, 4 tray, 5 help
// also holds for the skins, m_nButtonIds and m_Buttons, so a change of order must be made in all
// of them.
const UINT g_tipIds[6] = {30282, 30279, 30281, 30280, 30278, 30283};
const UINT g_buttonIds[6] = {KOR_CAPTION_ID_CLOSE,   KOR_CAPTION_ID_MINIMIZE, KOR_CAPTION_ID_MAXIMIZE,
                             KOR_CAPTION_ID_RESTORE, KOR_CAPTION_ID_TRAY,     KOR_CAPTION_ID_HELP};

// The caller owns the bitmap. LR_CREATEDIBSECTION keeps the colours of the resource instead of
// converting them to the display format. A missing resource gives null, on which Attach fails.
HBITMAP LoadDib(UINT nID)
{
    return static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// A missing bitmap counts as 0 x 0, so callers can calculate with it without asking first.
CSize BitmapSize(CBitmap& bitmap)
{
    BITMAP info = {};
    if (bitmap.GetSafeHandle() == nullptr || bitmap.GetBitmap(&info) == 0)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

// A grey copy: luma 0.30 r + 0.59 g + 0.11 b, shifted by ColorAdjustLuma.
HBITMAP GreyCopy(HBITMAP hSource, CSize size, double luminanceStep)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // A negative height asks for rows from top to bottom. The copy is created with the same
    // header, and 32-bit rows have no padding, so the pixels can go over in one memcpy.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(static_cast<size_t>(size.cx) * size.cy);
    HDC hScreen = ::GetDC(nullptr);
    ::GetDIBits(hScreen, hSource, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS);
    // ColorAdjustLuma counts in tenths of a percent, so the step is a percentage. Rounding goes
    // away from zero on both sides: 1.26 gives 13 and -1.26 gives -13.
    const int n = static_cast<int>(luminanceStep * 10 < 0 ? luminanceStep * 10 - 0.5 : luminanceStep * 10 + 0.5);
    for (RGBQUAD& pixel : pixels) {
        // Pure red gives 76 (0.30 * 255, cut off). The three channels are equal before the shift,
        // so reading back the red one is enough.
        int luma = static_cast<int>(0.30 * pixel.rgbRed + 0.59 * pixel.rgbGreen + 0.11 * pixel.rgbBlue);
        BYTE grey = GetRValue(::ColorAdjustLuma(RGB(luma, luma, luma), n, TRUE));
        pixel.rgbRed = pixel.rgbGreen = pixel.rgbBlue = grey;
    }
    void* bits = nullptr;
    HBITMAP hGrey = ::CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (hGrey != nullptr)
        memcpy(bits, pixels.data(), pixels.size() * sizeof(RGBQUAD));
    ::ReleaseDC(nullptr, hScreen);
    return hGrey;
}

// The old bitmap goes back before the memory DC is deleted: a bitmap can be selected into only one
// DC at a time and cannot be deleted while it is selected.
void Blit(HDC hDC, CBitmap& bitmap, int x, int y, CSize size)
{
    HDC hMemory = ::CreateCompatibleDC(hDC);
    HGDIOBJ old = ::SelectObject(hMemory, bitmap.GetSafeHandle());
    ::BitBlt(hDC, x, y, size.cx, size.cy, hMemory, 0, 0, SRCCOPY);
    ::SelectObject(hMemory, old);
    ::DeleteDC(hMemory);
}

// Left image, middle image tiled, right image, in one row at y.
void DrawStrip(HDC hDC, CBitmap images[3], const CSize sizes[3], int y, int width)
{
    // With width 300 and pieces 40, 150 and 60 wide, the middle runs from 40 to 240: one full tile
    // at 40, then one cut to 50 pixels at 190.
    int x = sizes[0].cx;
    const int end = width - sizes[2].cx;
    // A middle image of width 0 would never move x on, so it is skipped altogether.
    while (sizes[1].cx > 0 && x < end) {
        Blit(hDC, images[1], x, y, CSize(std::min<int>(sizes[1].cx, end - x), sizes[1].cy));
        x += sizes[1].cx;
    }
    // The ends are drawn after the middle; in a window narrower than both of them the right one
    // covers part of the left.
    Blit(hDC, images[0], 0, y, sizes[0]);
    Blit(hDC, images[2], end, y, sizes[2]);
}

}  // namespace

// Without a target the main window is used, and without a frame the target. The second default
// reads m_pTarget, so that member must be declared before m_pFrame in the class.
CKorBmpCaptionMgr::CKorBmpCaptionMgr(CWnd* pTarget, CWnd* pFrame, bool bMainVariant)
    : m_pTarget(pTarget != nullptr ? pTarget : AfxGetMainWnd()),
      m_pFrame(pFrame != nullptr ? pFrame : m_pTarget),
      m_bMainVariant(bMainVariant)
{
}

CKorBmpCaptionMgr::~CKorBmpCaptionMgr()
{
    // The thread must not call OnKeyChanged on a half-destroyed object.
    Stop();
    // The icon data belongs to the caller of Attach and must live at least as long as this object.
    if (m_pIconData != nullptr)
        ::Shell_NotifyIconA(NIM_DELETE, m_pIconData);
}

// Null if the button was not wanted, had no skin or has not been created yet. The pointer stays
// owned by m_Buttons.
CKORSkinButton* CKorBmpCaptionMgr::GetButton(UINT nID) const
{
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (m_nButtonIds[i] == nID && m_Buttons[i] != nullptr)
            return m_Buttons[i].get();
    }
    return nullptr;
}

// Reads the profile on each call, so a changed setting takes effect with the next layout or click.
// A missing value means off.
bool CKorBmpCaptionMgr::IsMinimizeToTray()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->GetProfileInt(kKorSettingsSection, kKorMin2TrayKey, 0) != 0;
}

void CKorBmpCaptionMgr::SetCaptionText(LPCSTR lpszText)
{
    m_strCaption = lpszText;
    InvalidateCaption();
}

// Must run only once per object, because CBitmap::Attach expects an empty one. All three caption
// images are required. The bottom strip is optional, but if its left id is set, the other two must
// load as well.
HRESULT CKorBmpCaptionMgr::LoadCaptionImages(const UINT images[6], double luminanceStep)
{
    for (size_t i = 0; i < std::size(m_Caption); ++i) {
        if (!m_Caption[i].Attach(LoadDib(images[KOR_CAPTION_LEFT + i])))
            return TraceHResult(SOURCE, 140, E_FAIL);
        m_sizeCaption[i] = BitmapSize(m_Caption[i]);
        if (!m_CaptionInactive[i].Attach(
                GreyCopy(static_cast<HBITMAP>(m_Caption[i].GetSafeHandle()), m_sizeCaption[i], luminanceStep)))
            return TraceHResult(SOURCE, 146, E_FAIL);
    }
    if (images[KOR_BOTTOM_LEFT] != 0) {
        for (size_t i = 0; i < std::size(m_Bottom); ++i) {
            if (!m_Bottom[i].Attach(LoadDib(images[KOR_BOTTOM_LEFT + i])))
                return TraceHResult(SOURCE, 153, E_FAIL);
            m_sizeBottom[i] = BitmapSize(m_Bottom[i]);
        }
    }
    return S_OK;
}

// The order matters: the images give the caption height that FitDialogFrame and the layout need,
// and the buttons must exist before LayoutButtons can place them. On failure, what was done so far
// stays in place until the object is destroyed.
HRESULT CKorBmpCaptionMgr::Attach(BOOL bMinimizeBox, BOOL bMaximizeBox, BOOL bHelpButton, BOOL bCloseButton,
                                  int nIconMode, NOTIFYICONDATAA* pIconData, BOOL bAllowShaping)
{
    m_pIconData = pIconData;
    if (pIconData != nullptr) {
        const HRESULT hr = WatchSettingsKey();
        if (FAILED(hr))
            return hr;
    }
    const KorCaptionParameters parameters = TakeCaptionParameters(bAllowShaping);
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    const UINT* skins = pManager->GetCaptionButtonSkins();
    // Maximize and restore are created together, since they take turns in one slot. The tray
    // button exists only with icon data. A button without a skin gets id 0 and is left out.
    const BOOL wanted[BUTTON_COUNT] = {bCloseButton, bMinimizeBox,         bMaximizeBox,
                                       bMaximizeBox, pIconData != nullptr, bHelpButton};
    for (int i = 0; i < BUTTON_COUNT; ++i)
        m_nButtonIds[i] = wanted[i] && skins[i] != 0 ? g_buttonIds[i] : 0;

    HRESULT hr = LoadCaptionImages(parameters.images, parameters.luminanceStep);
    if (FAILED(hr))
        return hr;
    if (m_pTarget->IsKindOf(RUNTIME_CLASS(CDialog)))
        FitDialogFrame(bMinimizeBox, bMaximizeBox);
    hr = CreateButtons(skins);
    if (FAILED(hr))
        return hr;

    if (nIconMode != 0) {
        m_hIcon = CKorProgramIcons::GetFileIcon(true);
        // Mode 1 centres the icon: height 30 and icon 16 give y = 7, and an icon higher than the
        // caption starts at 0. The other modes put it 2 pixels from the top.
        m_nIconY = nIconMode == 1 ? std::max(0, (GetCaptionHeight() - pManager->m_nSmallIconHeight) / 2) : 2;
    }
    CRect client;
    m_pFrame->GetClientRect(&client);
    LayoutButtons(client, true);
    if (m_bShaped)
        ApplyShape();
    return S_OK;
}

// Watches the key where the tray setting is kept. The first path is the one CWinApp uses for its
// profile; without a registry key name the machine-wide key is taken. Without an application
// object there is nothing to watch, which is no error.
HRESULT CKorBmpCaptionMgr::WatchSettingsKey()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return S_OK;
    if (pApp->m_pszRegistryKey != nullptr) {
        CString path = CString("Software\\") + pApp->m_pszRegistryKey + "\\" + pApp->m_pszProfileName + "\\" +
                       kKorSettingsSection;
        return TraceHResult(SOURCE, 46, Start(HKEY_CURRENT_USER, path));
    }
    CKORWinAppBase* pBase = KorGetApp();
    CString path = (pBase != nullptr ? pBase->GetRegistryKeyPath() : CString("SOFTWARE")) + "\\" + kKorSettingsSection;
    return TraceHResult(SOURCE, 50, Start(HKEY_LOCAL_MACHINE, path));
}

KorCaptionParameters CKorBmpCaptionMgr::TakeCaptionParameters(BOOL bAllowShaping)
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    // The application's main window gets the main variant even if the constructor was told
    // otherwise.
    if (m_pTarget == AfxGetMainWnd())
        m_bMainVariant = true;
    const int variant = m_bMainVariant ? KOR_CAPTION_MAIN : KOR_CAPTION_DIALOG;
    KorCaptionParameters parameters = pManager->GetCaptionParameters(variant);
    m_bShaped = parameters.bSkinnedFrame;
    if (bAllowShaping) {
        if (m_bShaped)
            m_pTarget->ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    } else {
        m_bShaped = false;
    }
    // If one of the three dialog images is missing, all three come from the main variant, so that
    // pieces of two sets never meet in one strip. The luminance step belongs to the images and
    // goes with them. The bottom images stay those of the dialog.
    if (variant == KOR_CAPTION_DIALOG &&
        (parameters.images[KOR_CAPTION_LEFT] == 0 || parameters.images[KOR_CAPTION_MIDDLE] == 0 ||
         parameters.images[KOR_CAPTION_RIGHT] == 0)) {
        KorCaptionParameters main = pManager->GetCaptionParameters(KOR_CAPTION_MAIN);
        for (int i = KOR_CAPTION_LEFT; i <= KOR_CAPTION_RIGHT; ++i)
            parameters.images[i] = main.images[i];
        parameters.luminanceStep = main.luminanceStep;
    }
    m_pFont = pManager->GetCaptionFont(variant);
    return parameters;
}

// Makes room for the strips in a dialog laid out for a standard caption: it removes that caption,
// moves the children down and enlarges the window. It needs the image sizes and the button ids, so
// both must be set before.
void CKorBmpCaptionMgr::FitDialogFrame(BOOL bMinimizeBox, BOOL bMaximizeBox)
{
    const int captionHeight = GetCaptionHeight();
    m_pTarget->ModifyStyle(0, (bMinimizeBox ? WS_MINIMIZEBOX : 0) | (bMaximizeBox ? WS_MAXIMIZEBOX : 0));
    CRect window;
    m_pTarget->GetWindowRect(&window);
    bool anyButton = false;
    for (UINT id : m_nButtonIds)
        anyButton = anyButton || id != 0;
    int growth = captionHeight;
    // WS_CAPTION consists of two style bits, so only the full comparison proves a caption. It is
    // removed only if a skinned button takes over. The height it frees is taken off the growth: a
    // strip of 30 and a standard caption of 23 add 7.
    if ((m_pTarget->GetStyle() & WS_CAPTION) == WS_CAPTION && anyButton) {
        m_pTarget->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
        growth -= ::GetSystemMetrics(SM_CYCAPTION);
    }
    if (HICON hBig = CKorProgramIcons::GetFileIcon(false))
        m_pTarget->SetIcon(hBig, TRUE);
    if (HICON hSmall = CKorProgramIcons::GetFileIcon(true))
        m_pTarget->SetIcon(hSmall, FALSE);
    KorShiftChildWindows(m_pFrame, captionHeight, INT_MIN, FALSE);
    const int bottomHeight = GetBottomHeight();
    if (bottomHeight > 0) {
        growth += bottomHeight;
        m_bMaximisedLayout = true;
    }
    // The children have just moved, so the layout's stored positions must move by the same amount.
    // The client area gains the full height of both strips, because the space of the removed
    // caption falls to it; hence not growth.
    if (auto* pLayout = dynamic_cast<KORResizeableWnd::CResizeableWnd*>(m_pTarget)) {
        pLayout->ShiftBindings(captionHeight, INT_MIN);
        pLayout->SetPendingHeightGrowth(captionHeight + bottomHeight);
    }
    m_pTarget->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + growth,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HRESULT CKorBmpCaptionMgr::CreateButtons(const UINT* skins)
{
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        if (m_nButtonIds[i] == 0)
            continue;
        auto button = std::make_unique<CKORSkinButton>();
        if (!button->Create("", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, CRect(0, 0, 16, 16), m_pFrame, m_nButtonIds[i]))
            return TraceHResult(SOURCE, 236, E_FAIL);
        button->m_bShowText = false;
        button->m_bFocusMark = false;
        button->LoadSkin(0, skins[i], 1, "PNG", "PNG");
        button->SetToolTipText(g_tipIds[i]);
        // The first button created sets the size for all: LayoutButtons gives each one a slot of
        // this size.
        if (m_sizeButton.cx == 0) {
            CRect rect;
            button->GetWindowRect(&rect);
            m_sizeButton = rect.Size();
        }
        // Stored only when complete. On a failed Create the unique_ptr destroys the new button,
        // while those made earlier stay.
        m_Buttons[i] = std::move(button);
    }
    return S_OK;
}

CRect CKorBmpCaptionMgr::CaptionStrip() const
{
    CRect client;
    m_pFrame->GetClientRect(&client);
    return CRect(0, 0, client.Width(), GetCaptionHeight());
}

void CKorBmpCaptionMgr::InvalidateCaption()
{
    // GetSafeHwnd also accepts a null pointer, so the caption text can be set before there is a
    // window.
    if (m_pFrame->GetSafeHwnd() != nullptr) {
        CRect strip = CaptionStrip();
        m_pFrame->InvalidateRect(&strip, TRUE);
    }
}

// Called from the watching thread, so it does no layout itself. The invalidated strip leads to
// PaintCaption, whose LayoutButtons reads the tray setting again.
void CKorBmpCaptionMgr::OnKeyChanged()
{
    if (m_pIconData != nullptr)
        InvalidateCaption();
}

void CKorBmpCaptionMgr::PaintCaption(HDC hDC)
{
    CRect client;
    m_pFrame->GetClientRect(&client);
    if (GetBottomHeight() > 0)
        DrawStrip(hDC, m_Bottom, m_sizeBottom, client.Height() - GetBottomHeight(), client.Width());
    // The grey copies have the size of their originals, so one set of sizes serves both states.
    DrawStrip(hDC, m_bActive ? m_Caption : m_CaptionInactive, m_sizeCaption, 0, client.Width());
    if (m_hIcon != nullptr) {
        CKORVisualManager* pManager = CKORVisualManager::GetInstance();
        ::DrawIconEx(hDC, 2, m_nIconY, m_hIcon, pManager->m_nSmallIconWidth, pManager->m_nSmallIconHeight, 0, nullptr,
                     DI_NORMAL);
    }
    if (!m_strCaption.IsEmpty() && m_pFont != nullptr) {
        CKORVisualManager* pManager = CKORVisualManager::GetInstance();
        HGDIOBJ oldFont = ::SelectObject(hDC, m_pFont->GetSafeHandle());
        ::SetTextColor(hDC, m_bActive ? pManager->m_clrCaptionTextActive : pManager->m_clrCaptionTextInactive);
        int oldMode = ::SetBkMode(hDC, TRANSPARENT);
        int x = pManager->m_nCaptionTextOffset[m_bMainVariant ? KOR_CAPTION_MAIN : KOR_CAPTION_DIALOG];
        // A negative offset means "behind the left image": with one 40 pixels wide the text starts
        // at 50. An offset below 16 would run into the icon, so 4 becomes 20 when there is one.
        if (x < 0)
            x = m_sizeCaption[0].cx + 10;
        if (x < 16 && m_hIcon != nullptr)
            x += 16;
        SIZE text = {};
        ::GetTextExtentPoint32A(hDC, m_strCaption, m_strCaption.GetLength(), &text);
        // Widens the window until the text fits. With client 200, window 208, x 50, text 180,
        // right image 60 and buttons of 20, wanted is 330 and the window becomes 338 wide. The
        // client width is then 330, so the next painting does not widen it again.
        if (client.Width() < x + text.cx) {
            CRect window;
            m_pFrame->GetWindowRect(&window);
            int wanted = m_sizeCaption[2].cx + 2 * m_sizeButton.cx + text.cx + x;
            m_pFrame->SetWindowPos(nullptr, 0, 0, window.Width() + wanted - client.Width(), window.Height(),
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RECT rect = {x, 0, client.Width(), GetCaptionHeight()};
        ::DrawTextA(hDC, m_strCaption, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SetBkMode(hDC, oldMode);
        ::SelectObject(hDC, oldFont);
    }
    // No invalidation here: from within painting it would ask for the next painting again and
    // again.
    LayoutButtons(client, false);
    // If the caption is being painted, the window is back on the screen and the tray icon has done
    // its work. Deleting an icon that is not there merely fails.
    if (m_pIconData != nullptr)
        ::Shell_NotifyIconA(NIM_DELETE, m_pIconData);
}

// Fills slots from the right edge to the left: close, then maximize or restore, then minimize or
// tray, then help. A slot without buttons takes no space.
void CKorBmpCaptionMgr::LayoutButtons(const CRect& client, bool bInvalidate)
{
    const int captionHeight = GetCaptionHeight();
    const int y = (captionHeight - m_sizeButton.cy) / 2;
    // The right margin equals the one above. Caption 30, buttons 20 x 20 and client width 400 give
    // y = 5 and x = 375; the next slot is 21 further left, at 354.
    int x = client.Width() - (captionHeight - m_sizeButton.cx) / 2 - m_sizeButton.cx;
    auto place = [&](int index, bool bShow) {
        CKORSkinButton* pButton = m_Buttons[index].get();
        if (pButton == nullptr)
            return;
        pButton->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pButton->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        pButton->EnableWindow(TRUE);
    };
    auto advance = [&]() { x -= m_sizeButton.cx + 1; };
    if (m_Buttons[0] != nullptr) {
        place(0, true);
        CMenu* pSystemMenu = m_pTarget->GetSystemMenu(FALSE);
        UINT state = pSystemMenu != nullptr ? ::GetMenuState(pSystemMenu->GetSafeHmenu(), SC_CLOSE, MF_BYCOMMAND) : 0;
        // GetMenuState returns -1 if the system menu has no close item; without this test its set
        // bits would count as greyed.
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
            m_Buttons[0]->EnableWindow(FALSE);
        advance();
    }
    if (m_Buttons[2] != nullptr || m_Buttons[3] != nullptr) {
        const bool zoomed = m_pTarget->IsZoomed() != FALSE;
        place(2, !zoomed);
        place(3, zoomed);
        advance();
    }
    if (m_Buttons[1] != nullptr || m_Buttons[4] != nullptr) {
        const bool tray = m_Buttons[4] != nullptr && IsMinimizeToTray();
        place(4, tray);
        place(1, !tray || m_Buttons[4] == nullptr);
        advance();
    }
    if (m_Buttons[5] != nullptr) {
        x -= 5;
        place(5, true);
    }
    for (auto& button : m_Buttons) {
        if (button != nullptr)
            button->Redraw();
    }
    if (bInvalidate)
        InvalidateCaption();
}

// A window region counts from the corner of the whole window, not of the client area, so
// everything is moved by origin. The region starts as the client rectangle, which cuts off the
// standard frame around it.
void CKorBmpCaptionMgr::ApplyShape()
{
    CRect window, client;
    m_pFrame->GetWindowRect(&window);
    m_pFrame->GetClientRect(&client);
    CPoint origin(0, 0);
    m_pFrame->ClientToScreen(&origin);
    origin -= window.TopLeft();
    HRGN hShape = ::CreateRectRgn(origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height());
    // The magenta pixels of a corner image lie inside the rectangle, so combining by XOR takes
    // them out and the corner becomes transparent. Missing images, such as those of an absent
    // bottom strip, change nothing.
    auto cut = [&](CBitmap& bitmap, int x, int y) {
        CRgn magenta;
        if (bitmap.GetSafeHandle() == nullptr ||
            !KorRegionFromMagenta(static_cast<HBITMAP>(bitmap.GetSafeHandle()), magenta))
            return;
        ::OffsetRgn(static_cast<HRGN>(magenta.GetSafeHandle()), origin.x + x, origin.y + y);
        ::CombineRgn(hShape, hShape, static_cast<HRGN>(magenta.GetSafeHandle()), RGN_XOR);
    };
    cut(m_Caption[0], 0, 0);
    cut(m_Caption[2], client.Width() - m_sizeCaption[2].cx, 0);
    cut(m_Bottom[0], 0, client.Height() - m_sizeBottom[0].cy);
    cut(m_Bottom[2], client.Width() - m_sizeBottom[2].cx, client.Height() - m_sizeBottom[2].cy);
    ::SetWindowRgn(m_pFrame->GetSafeHwnd(), hShape, TRUE);
}

// SendMessage waits until the target has handled the minimize command; only then is the main
// window hidden. PaintCaption removes the icon again.
void CKorBmpCaptionMgr::MinimizeToTray()
{
    m_pTarget->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr)
        pMain->ShowWindow(SW_HIDE);
    if (m_pIconData != nullptr)
        ::Shell_NotifyIconA(NIM_ADD, m_pIconData);
}

// True means that result holds the answer and the message is done. False leaves it to the normal
// handling, also where something was done here, as for WM_SIZE and WM_COMMAND.
bool CKorBmpCaptionMgr::HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SIZE: {
        if (m_bShaped)
            ApplyShape();
        CRect client(0, 0, LOWORD(lParam), HIWORD(lParam));
        LayoutButtons(client, true);
        return false;
    }
    case WM_ACTIVATE: {
        bool active = LOWORD(wParam) != WA_INACTIVE;
        if (active != m_bActive) {
            m_bActive = active;
            InvalidateCaption();
        }
        return false;
    }
    case WM_NCHITTEST: {
        // Screen coordinates are negative on a monitor left of or above the primary one, so the
        // halves must be read as signed.
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        m_pFrame->ScreenToClient(&point);
        CRect strip = CaptionStrip();
        if (!strip.PtInRect(point))
            return false;
        const int captionHeight = GetCaptionHeight();
        // HTCAPTION lets Windows do the dragging and the double click itself. The leftmost part,
        // as wide as the caption is high, acts as the system menu icon if the window has such a
        // menu.
        result = (m_pFrame->GetStyle() & WS_SYSMENU) && point.x < captionHeight ? HTSYSMENU : HTCAPTION;
        return true;
    }
    case WM_NCRBUTTONDOWN:
        if ((wParam == HTCAPTION || wParam == HTSYSMENU) && (m_pTarget->GetStyle() & WS_SYSMENU)) {
            m_pTarget->SendMessage(0x0313, 0, lParam);
            result = 0;
            return true;
        }
        return false;
    case WM_COMMAND: {
        // A high word of 0 is a button click; other notifications are ignored. Each case also
        // checks that the button exists, so a foreign command with the same id has no effect here.
        if (HIWORD(wParam) != 0)
            return false;
        switch (LOWORD(wParam)) {
        case KOR_CAPTION_ID_HELP:
            if (GetButton(KOR_CAPTION_ID_HELP) != nullptr)
                m_pTarget->SendMessage(WM_HELP);
            break;
        case KOR_CAPTION_ID_TRAY:
            if (GetButton(KOR_CAPTION_ID_TRAY) != nullptr)
                MinimizeToTray();
            break;
        case KOR_CAPTION_ID_MINIMIZE:
            if (GetButton(KOR_CAPTION_ID_MINIMIZE) == nullptr)
                break;
            // With the tray setting on, the minimize button leads to the tray as well, provided
            // there is icon data.
            if (m_pIconData != nullptr && IsMinimizeToTray())
                MinimizeToTray();
            else
                m_pTarget->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
            break;
        case KOR_CAPTION_ID_MAXIMIZE:
            if (GetButton(KOR_CAPTION_ID_MAXIMIZE) != nullptr)
                m_pTarget->PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
            break;
        // Posted, not sent: closing can destroy the button whose click is still being handled, so
        // the command must wait until that has returned.
        case KOR_CAPTION_ID_CLOSE:
            if (GetButton(KOR_CAPTION_ID_CLOSE) != nullptr)
                m_pTarget->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
            break;
        case KOR_CAPTION_ID_RESTORE:
            if (GetButton(KOR_CAPTION_ID_RESTORE) != nullptr)
                m_pTarget->PostMessage(WM_SYSCOMMAND, SC_RESTORE);
            break;
        default:
            break;
        }
        return false;
    }
    default:
        return false;
    }
}
