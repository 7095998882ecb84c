// The pack's toolbar: a bar of our own painting with the buttons of a
// TOOLBAR resource. A click on a button sends its command to the owner;
// the owner's command-UI handlers enable and check the buttons; tool tips
// come from the string table (the text after "\n"). After loading, the
// owner gets BCGM_RESETTOOLBAR (wParam: the resource id), so that it can
// replace buttons, for instance by combo boxes.
#pragma once

#include "BCGCommandManager.h"
#include "BCGControlBar.h"
#include "BCGToolBarImages.h"
#include "BCGToolbarButton.h"

#include <memory>
#include <string>
#include <vector>

// The registered message sent to the owner after LoadToolBar.
extern const UINT BCGM_RESETTOOLBAR;

class CBCGToolBar : public CBCGControlBar
{
    DECLARE_DYNAMIC(CBCGToolBar)
public:
    CBCGToolBar();
    ~CBCGToolBar() override;

    // A child of the parent; dwStyle holds the window style and the bar
    // style (CBRS_...).
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // Create with the bar's inner borders; the bar is always flat, so the
    // control style is not used.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                          CRect rcBorders = CRect(1, 1, 1, 1), UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and separators of the TOOLBAR resource with the images of
    // its bitmap (same id). The bar keeps its own images, so the other
    // image resources and bLocked make no difference.
    virtual BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bLocked = FALSE,
                             UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0);

    // Adds the images of a toolbar resource to the image collection, each
    // for its command (CMD_MGR). uiBmpResID: another bitmap than the
    // resource's own; the other images are not used.
    static BOOL AddToolBarForImageCollection(UINT uiResID, UINT uiBmpResID = 0, UINT uiColdResID = 0,
                                             UINT uiMenuResID = 0, UINT uiDisabledResID = 0,
                                             UINT uiMenuDisabledResID = 0);
    // The image collection.
    static CBCGToolBarImages* GetImages();
    // Adds the buttons of the command of every toolbar to the list; their number.
    static int GetCommandButtons(UINT uiCmd, CObList& listButtons);

    int GetCount() const { return static_cast<int>(m_Buttons.size()); }
    CBCGToolbarButton* GetButton(int iIndex) const;
    UINT GetItemID(int iIndex) const;
    // The first index of the command from iIndexFirst on, -1 when none.
    int CommandToIndex(UINT nIDFind, int iIndexFirst = 0) const;
    void GetItemRect(int iIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int iIndex) const;
    void SetButtonStyle(int iIndex, UINT nStyle);
    // The button under the mouse (or the keys' in menus), -1 for none.
    int GetHighlighted() const { return m_iHighlighted; }
    // The button (not a separator) at a client point, -1 for none.
    virtual int HitTest(CPoint point) const;
    // Puts copies of the button (of its run-time class, which must be
    // dynamically creatable) in place of the command's first button, or of
    // all of them; the number replaced.
    int ReplaceButton(UINT uiCmd, const CBCGToolbarButton& button, BOOL bAll = FALSE);

    // Places the buttons in a row and answers the bar's size for them
    // (a fixed horizontal bar, whatever the arguments).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Places the buttons again and repaints.
    virtual void AdjustLayout();
    // Enables and checks the buttons through the target's command-UI handlers;
    // without one a button is disabled when bDisableIfNoHndler.
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    void SetBarStyle(DWORD dwStyle) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

protected:
    // A combo's notification goes to its button.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // An enabled button without a window of its own in an enabled bar.
    BOOL IsSelectable(int iIndex) const;
    void SetHot(int iHot);
    void InvalidateButton(int iIndex);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);

    std::vector<std::unique_ptr<CBCGToolbarButton>> m_Buttons;
    CBCGToolBarImages m_ImagesLocked;
    // Plain buttons: the image size and a margin.
    CSize m_sizeButton{23, 22};
    CRect m_rectBorders{3, 2, 3, 2};
    int m_iHighlighted = -1;
    int m_iButtonCapture = -1;

    DECLARE_MESSAGE_MAP()

private:
    // The place of the buttons: inside the borders, right of the gripper.
    CRect InsideRect(const CRect& rect) const;
    void DrawGripperAndBorders(CDC* pDC, const CRect& rectClient) const;
    // The tip last answered, kept while the tool tip shows it.
    CString m_strTipText;
    std::wstring m_strTipTextW;
};
