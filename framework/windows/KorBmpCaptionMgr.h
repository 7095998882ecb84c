// A caption drawn from bitmaps in place of the system caption: left, tiled
// middle and right images (grey copies while inactive), optional bottom
// images, the icon, the title, and skinned caption buttons; it can shape
// the window to its images' transparent corners, moves the window by the
// drawn caption, and can minimise it to the notification area following
// the profile setting Min2Tray, whose key it watches.
#pragma once

#include "KorRegKeyMonitor.h"

#include <afxwin.h>
#include <shellapi.h>

#include <memory>

class CKORSkinButton;
struct KorCaptionParameters;

// Caption button ids.
enum : UINT {
    KOR_CAPTION_ID_HELP = 50000,
    KOR_CAPTION_ID_TRAY = 50001,
    KOR_CAPTION_ID_MINIMIZE = 50002,
    KOR_CAPTION_ID_MAXIMIZE = 50003,
    KOR_CAPTION_ID_CLOSE = 50004,
    KOR_CAPTION_ID_RESTORE = 50005,
};

class CKorBmpCaptionMgr : public CKorRegKeyMonitor
{
public:
    // The target is the window whose caption is replaced (the main window
    // when null); the frame receives the buttons and the painting (the target when null).
    CKorBmpCaptionMgr(CWnd* pTarget, CWnd* pFrame, bool bMainVariant);
    ~CKorBmpCaptionMgr() override;

    // Takes the caption images of the variant from the visual manager and
    // builds the caption: E_FAIL when an image cannot be loaded.
    HRESULT Attach(BOOL bMinimizeBox, BOOL bMaximizeBox, BOOL bHelpButton, BOOL bCloseButton, int nIconMode,
                   NOTIFYICONDATAA* pIconData, BOOL bAllowShaping);
    // After the background was painted: bottom images, caption, icon, title.
    void PaintCaption(HDC hDC);
    // Every message of the frame passes here first; true when consumed.
    bool HandleFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void LayoutButtons(const CRect& client, bool bInvalidate);
    void OnKeyChanged() override;
    // The profile value "Settings"\"Min2Tray" (default 0).
    static bool IsMinimizeToTray();
    void SetCaptionText(LPCSTR lpszText);

    int GetCaptionHeight() const { return m_sizeCaption[0].cy; }
    int GetBottomHeight() const { return m_sizeBottom[0].cy; }
    bool IsShaped() const { return m_bShaped; }
    bool IsActive() const { return m_bActive; }
    bool IsMainVariant() const { return m_bMainVariant; }
    // The caption button of the id, or null.
    CKORSkinButton* GetButton(UINT nID) const;

private:
    enum { BUTTON_COUNT = 6 };

    // The steps of Attach: the profile key that Min2Tray lives in is
    // watched; the variant's caption parameters and font (a dialog without
    // caption images borrows the main window's); the images; a dialog's
    // frame grows by the caption and bottom images; the caption buttons.
    HRESULT WatchSettingsKey();
    KorCaptionParameters TakeCaptionParameters(BOOL bAllowShaping);
    HRESULT LoadCaptionImages(const UINT images[6], double luminanceStep);
    void FitDialogFrame(BOOL bMinimizeBox, BOOL bMaximizeBox);
    HRESULT CreateButtons(const UINT* skins);
    void MinimizeToTray();
    void InvalidateCaption();
    void ApplyShape();
    CRect CaptionStrip() const;

    bool m_bActive = true;
    UINT m_nButtonIds[BUTTON_COUNT] = {};
    CBitmap m_Caption[3];
    CBitmap m_CaptionInactive[3];
    CBitmap m_Bottom[3];
    CSize m_sizeCaption[3];
    CSize m_sizeBottom[3];
    CSize m_sizeButton;
    std::unique_ptr<CKORSkinButton> m_Buttons[BUTTON_COUNT];
    CWnd* m_pTarget;
    CWnd* m_pFrame;
    NOTIFYICONDATAA* m_pIconData = nullptr;
    // The program file's small icon, borrowed from its owner.
    HICON m_hIcon = nullptr;
    int m_nIconY = 0;
    CFont* m_pFont = nullptr;
    CString m_strCaption;
    bool m_bMainVariant;
    bool m_bShaped = false;
    bool m_bMaximisedLayout = false;
};
