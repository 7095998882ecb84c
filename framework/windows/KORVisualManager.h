// The program's visual manager: the VS2005 manager with replaceable colours
// for the tasks pane, task groups, header controls, tool bars and menus, its
// own task-group caption, the edit colours by state, the global dialog
// background style with its drawing hooks, border lines, the bitmap caption's
// images, fonts and text, and the push-button skin.
#pragma once

#include "KorBackgroundStyle.h"

#include <BCGCBProInc.h>

#include <memory>

// The two caption variants.
enum : int {
    KOR_CAPTION_MAIN = 0,
    KOR_CAPTION_DIALOG = 1,
};

// The images of one caption variant, in this order.
enum : int {
    KOR_CAPTION_LEFT,
    KOR_CAPTION_MIDDLE,
    KOR_CAPTION_RIGHT,
    KOR_BOTTOM_LEFT,
    KOR_BOTTOM_MIDDLE,
    KOR_BOTTOM_RIGHT,
    KOR_CAPTION_IMAGE_COUNT
};

// The caption buttons' skins, in this order.
enum : int {
    KOR_CAPTION_BUTTON_CLOSE,
    KOR_CAPTION_BUTTON_MINIMIZE,
    KOR_CAPTION_BUTTON_MAXIMIZE,
    KOR_CAPTION_BUTTON_RESTORE,
    KOR_CAPTION_BUTTON_TRAY,
    KOR_CAPTION_BUTTON_HELP,
    KOR_CAPTION_BUTTON_COUNT
};

// Edit control states.
enum : int {
    KOR_EDIT_NORMAL = 0,
    KOR_EDIT_DISABLED = 1,
    KOR_EDIT_READONLY = 2,
};

// An unset replaceable colour, and an own colour that stands for a system colour.
const COLORREF KOR_COLOR_UNSET = 0xFFFFFFFF;
const COLORREF KOR_COLOR_SYSTEM = 0xFF000000;
// The framework's push-button skin.
const UINT KOR_DEFAULT_BUTTON_SKIN = 28063;

// A drawing hook of the dialog backgrounds: FALSE suppresses what follows it.
typedef bool (*KorBackgroundHook)(void* pData, Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);

// The caption settings of one variant.
struct KorCaptionParameters
{
    UINT images[KOR_CAPTION_IMAGE_COUNT];
    double luminanceStep;
    bool bSkinnedFrame;
    COLORREF borderColour;
    int nBorderLines;
};

class CKORVisualManager : public CBCGVisualManagerVS2005
{
    DECLARE_DYNCREATE(CKORVisualManager)
public:
    CKORVisualManager();
    ~CKORVisualManager() override;

    // The pack's current manager; makes this class the pack's default when it is not yet.
    static CKORVisualManager* GetInstance();

    void OnFillBarBackground(CDC* pDC, CBCGControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea = FALSE) override;
    void OnFillHeaderCtrlBackground(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect rect) override;
    void OnDrawHeaderCtrlBorder(CBCGHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                BOOL bIsHighlighted) override;
    void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) override;
    void OnDrawTasksGroupCaption(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted = FALSE,
                                 BOOL bUsePressedColor = FALSE, BOOL bCanCollapse = FALSE) override;
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial = FALSE) override;
    void OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial = FALSE, BOOL bNoTitle = FALSE) override;
    void OnDrawTask(CDC* pDC, CBCGTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
                    BOOL bIsSelected = FALSE) override;

    COLORREF GetWindowColor();
    // 0 for a state outside 0..2.
    COLORREF GetEditBackColor(int nState);
    COLORREF GetEditTextColor(HWND hWnd);
    COLORREF GetEditBackColorFor(HWND hWnd);
    // A solid brush of the state's background, made on first use; null for no state.
    HBRUSH GetEditBrush(HWND hWnd);
    // Sets the state's background colour; its brush is made anew.
    void SetEditBackColor(int nState, COLORREF colour);
    HBRUSH GetPlainBackgroundBrush();
    static Gdiplus::ARGB ToArgb(COLORREF colour);
    UINT GetButtonSkinId() const { return m_nButtonSkinId != 0 ? m_nButtonSkinId : KOR_DEFAULT_BUTTON_SKIN; }
    // The height of the dialog variant's bottom-left image; 0 without one.
    int GetDialogBitmapHeight() const;
    KorCaptionParameters GetCaptionParameters(int nVariant) const;
    const UINT* GetCaptionButtonSkins() const { return m_nCaptionButtonSkins; }
    // Bold 12-pixel font of the application's default font, made once per variant.
    CFont* GetCaptionFont(int nVariant);
    CString GetCaptionText() const { return m_strCaptionText; }
    // Lines of the variant's border colour at the left, right (and, for a
    // dialog without bottom images, bottom) edges; then the border hook's answer.
    bool DrawBorderLines(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect, int nVariant);
    // The image list of the group buttons (bitmap 28008).
    void LoadImages();
    bool AreToolTipsOn() const { return m_bShowToolTips; }
    // The three general colours: 0 the button shadow and 2 the window text
    // until set, 1 white; the message box's rule runs from the first to the second.
    COLORREF GetGeneralColor(int nIndex);
    // Stores the pack's face brush and colours to restore before the tasks
    // pane paints its background.
    void SaveTasksPaneFace();

    // Replaceable colours of the base (KOR_COLOR_UNSET keeps the base's).
    COLORREF m_clrTaskPaneFace = KOR_COLOR_UNSET;  // also the switch that restores the saved face
    COLORREF m_clrGroupCaptionText = KOR_COLOR_UNSET;
    COLORREF m_clrTaskText = KOR_COLOR_UNSET;
    COLORREF m_clrTaskPaneGradient1 = KOR_COLOR_UNSET;
    COLORREF m_clrTaskPaneGradient2 = KOR_COLOR_UNSET;
    COLORREF m_clrGroupNormal1 = KOR_COLOR_UNSET;
    COLORREF m_clrGroupNormal2 = KOR_COLOR_UNSET;
    COLORREF m_clrGroupSpecial1 = KOR_COLOR_UNSET;
    COLORREF m_clrGroupSpecial2 = KOR_COLOR_UNSET;
    COLORREF m_clrSpecialInterior1 = KOR_COLOR_UNSET;
    COLORREF m_clrSpecialInterior2 = KOR_COLOR_UNSET;
    COLORREF m_clrToolBarGradient1 = KOR_COLOR_UNSET;
    COLORREF m_clrToolBarGradient2 = KOR_COLOR_UNSET;
    COLORREF m_clrToolBarSecond1 = KOR_COLOR_UNSET;
    COLORREF m_clrToolBarSecond2 = KOR_COLOR_UNSET;
    COLORREF m_clrPopupMenu1 = KOR_COLOR_UNSET;
    COLORREF m_clrPopupMenu2 = KOR_COLOR_UNSET;
    COLORREF m_clrHeaderBack = KOR_COLOR_UNSET;
    // Own colours (KOR_COLOR_SYSTEM until set): the bar of progress
    // controls, the window colour, the text over bars.
    COLORREF m_clrBar = KOR_COLOR_SYSTEM;
    COLORREF m_clrWindow = KOR_COLOR_SYSTEM;
    COLORREF m_clrBarText = KOR_COLOR_SYSTEM;
    COLORREF m_clrGeneral[3] = {KOR_COLOR_SYSTEM, 0x00FFFFFF, KOR_COLOR_SYSTEM};
    // The global dialog background and its hooks.
    KorBackgroundStyle m_BackgroundStyle;
    KorBackgroundHook m_pfnBackgroundHook = nullptr;
    KorBackgroundHook m_pfnBackgroundTopHook = nullptr;
    KorBackgroundHook m_pfnBorderHook = nullptr;
    void* m_pHookData = nullptr;
    // Edit text colours by state.
    COLORREF m_clrEditText[3] = {KOR_COLOR_SYSTEM, KOR_COLOR_SYSTEM, KOR_COLOR_SYSTEM};
    // Task groups: 0 own gradient caption (base's without the switch), 1
    // solid caption, other values no caption; border width -1 = the base's.
    bool m_bOwnGroupCaption = true;
    int m_nGroupCaptionStyle = 0;
    int m_nGroupBorderWidth = -1;
    int m_nImageCollapsed = 0;
    int m_nImageCollapsedHot = 1;
    int m_nImageExpanded = 2;
    int m_nImageExpandedHot = 3;
    CImageList m_Images;
    // Bitmap caption: image ids per variant, the caption buttons' "PNG" skins,
    // the text's x offset per variant (-1 after the left image), colours and icon.
    UINT m_nCaptionImages[2][KOR_CAPTION_IMAGE_COUNT] = {};
    UINT m_nCaptionButtonSkins[KOR_CAPTION_BUTTON_COUNT] = {};
    int m_nCaptionTextOffset[2] = {-1, -1};
    COLORREF m_clrCaptionTextActive = 0x00FFFFFF;
    COLORREF m_clrCaptionTextInactive = 0x00FFFFFF;
    bool m_bCaptionIcon[2] = {true, true};
    int m_nSmallIconWidth;
    int m_nSmallIconHeight;
    CString m_strCaptionText;
    UINT m_nButtonSkinId = 0;
    double m_dCaptionLuminanceStep[2] = {0, 0};
    bool m_bSkinnedFrame[2] = {false, false};
    COLORREF m_clrBorder[2] = {0, 0};
    int m_nBorderLines[2] = {0, 0};
    bool m_bShowToolTips = true;

private:
    // Draws the group's caption button from the own image list.
    void DrawGroupImage(CDC* pDC, CBCGTasksGroup* pGroup, BOOL bIsHighlighted, const CRect& caption);
    COLORREF Resolve(COLORREF& colour, int nSysColor);

    LOGBRUSH m_savedFaceBrush = {};
    COLORREF m_savedFaceColours[3] = {};
    bool m_bFaceSaved = false;
    CBrush m_brPlainBackground;
    COLORREF m_clrEditBack[3] = {KOR_COLOR_SYSTEM, KOR_COLOR_SYSTEM, KOR_COLOR_SYSTEM};
    CBrush m_brEdit[3];
    std::unique_ptr<CFont> m_pCaptionFont[2];
};
