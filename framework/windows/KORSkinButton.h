// The framework's owner-drawn push button: painted with GDI+ from a skin
// picture of the resources (a strip of three states, a grey copy for the
// disabled state), with an optional overlay, the caption in per-state
// colours and a focus mark; also a text-only link look, link, toggle,
// click-on-press, drop-down and blinking modes, and a tooltip.
#pragma once

#include "KorSkinGeometry.h"

#include <KorGdiPlusDoubleBuffering.h>

#include <afxcmn.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One state of the skin: its picture (or the stretched picture in nine-cell
// mode), overlay, cells and rectangles.
struct KorSkinState
{
    std::unique_ptr<Gdiplus::Bitmap> pPicture;
    std::unique_ptr<Gdiplus::Bitmap> pOverlay;
    std::unique_ptr<Gdiplus::Bitmap> cells[9];
    KorSkinStateGeometry geometry;
    Gdiplus::Rect sourceCells[9];
    Gdiplus::Rect destCells[9];
    Gdiplus::ARGB textColour = 0xFF000000;
};

class CKORSkinButton : public CButton, public CGdiPlusDoubleBuffering
{
    DECLARE_DYNAMIC(CKORSkinButton)
public:
    CKORSkinButton();
    ~CKORSkinButton() override;

    // Loads the skin (and the overlay when its id is not 0) from the
    // resources; the types are "PNG" or RT_BITMAP. Placement flags: the low
    // four bits place the picture (KorSkinDestination; 7 nine-cell, 8 and
    // above nothing), bit 0x10 composes the overlay into the picture.
    void LoadSkin(UINT nOverlayID, UINT nSkinID, int nPlacement, LPCSTR lpSkinType = "PNG",
                  LPCSTR lpOverlayType = "PNG");
    void SetToolTipText(UINT nStringID);
    // An empty text removes the tooltip.
    void SetToolTipText(LPCSTR lpszText, BOOL bActivate);
    void SetTextFont(HFONT hFont);
    // The text-only link look; 0xFFFFFF stands for each colour's default
    // (normal black, hot 0xFF0000CD, pressed the hot colour).
    void SetTextColors(Gdiplus::ARGB normal, Gdiplus::ARGB hot, Gdiplus::ARGB pressed);
    // Drops the cached picture and repaints.
    void Redraw();
    void StartBlinking();
    void StopBlinking();
    // Takes choice n: its text becomes the caption and the parent gets NM_CLICK. FALSE beyond the list.
    BOOL SelectChoice(int n);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnDrawItem(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, UINT itemID, UINT itemAction,
                    UINT itemState, ULONG_PTR itemData) override;

    // Choices of the drop-down (text, value) and the last one taken.
    std::vector<std::pair<CString, DWORD>> m_Choices;
    int m_nSelectedChoice = 0;
    bool m_bToggleMode = false;
    bool m_bChecked = false;
    bool m_bClickOnPress = false;
    bool m_bShowText = true;
    // 0 to 12: anti-aliased text with that contrast.
    int m_nTextContrast = -1;
    // -1 from the button style; 0 near, 1 centre, 2 far.
    int m_nTextAlignment = -1;
    bool m_bShortenText = false;
    bool m_bFocusEllipse = false;
    bool m_bFocusMark = true;
    Gdiplus::ARGB m_clrFocus = 0xFF000000;
    bool m_bGreyNormalState = false;
    // The main-window variant's luminance step for the grey normal state (else the dialog's).
    bool m_bBrightnessChoice = true;
    HCURSOR m_hCursor = nullptr;
    bool m_bLinkMode = false;
    CString m_strLinkTarget;
    HWND m_hMenuCommandWnd = nullptr;
    HMENU m_hPopupMenu = nullptr;
    int m_nSubMenuPosition = -1;
    HWND m_hMenuNotifyWnd = nullptr;
    UINT m_nMenuNotifyMessage = 0;
    LPARAM m_lMenuNotifyParam = 0;

    // The state records (for inspection and for owners that draw like the button).
    const KorSkinState& GetState(int nState) const { return m_States[nState]; }
    int GetPlacement() const { return m_nPlacement; }
    bool IsHot() const { return m_bHot; }
    int GetBlinkPhase() const { return m_nBlinkPhase; }

protected:
    // A button created by the program is owner-drawn and transparent from the start.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

private:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnClicked();

    void LoadSkinPictures(UINT nOverlayID, UINT nSkinID, int nPlacement, LPCSTR lpSkinType, LPCSTR lpOverlayType);
    // Cuts the cells of each state (bCut) and stretches them to the client size.
    void BuildNineCellPictures(bool bCut);
    void UpdateWindowRegionFromStates();
    void CreateToolTip();
    void SetCaptionFont(std::unique_ptr<Gdiplus::Font> pFont);
    int ChooseState(UINT itemState) const;
    void DrawPicture(Gdiplus::Graphics& graphics, const Gdiplus::Rect& item, const KorSkinState& state, bool bNormal,
                     Gdiplus::Matrix& mapping);
    void DrawCaption(Gdiplus::Graphics& graphics, const Gdiplus::Rect& item, const KorSkinState& state,
                     Gdiplus::Matrix& mapping);
    void DrawFocusMark(Gdiplus::Graphics& graphics, const KorSkinState& state, Gdiplus::Matrix& mapping);
    Gdiplus::Rect MapStateRect(const KorSkinState& state, const Gdiplus::Rect& rect, Gdiplus::Matrix& mapping) const;

    std::unique_ptr<Gdiplus::ResBitmap> m_pSkin;
    std::unique_ptr<Gdiplus::ResBitmap> m_pOverlay;
    KorSkinState m_States[KOR_SKIN_STATE_COUNT];
    Gdiplus::Region m_Region;
    Gdiplus::ARGB m_clrKeyLow = 0xFFFF00FF;
    Gdiplus::ARGB m_clrKeyHigh = 0xFFFF00FF;
    std::unique_ptr<Gdiplus::Font> m_pCaptionFont;
    // The parent's font found when the button was subclassed: its GDI+ copy is
    // made when a caption is first drawn, since the first GDI+ font of a
    // process costs several milliseconds.
    std::optional<HFONT> m_pendingCaptionFont;
    std::unique_ptr<Gdiplus::FontFamily> m_pFontFamily;
    INT m_nFontStyle = Gdiplus::FontStyleRegular;
    CToolTipCtrl m_ToolTip;
    bool m_bHot = false;
    bool m_bTracking = false;
    bool m_bFontSetExplicitly = false;
    int m_nPlacement = 1;
    bool m_bTextOnly = false;
    CString m_strToolTip;
    bool m_bToolTipActive = false;
    int m_nBlinkPhase = 0;
    int m_nRememberedKind = 0;
    UINT m_nRememberedSkin = 0;
    UINT m_nRememberedOverlay = 0;

    DECLARE_MESSAGE_MAP()
};
