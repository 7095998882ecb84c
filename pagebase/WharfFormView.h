// The base of every feature page: a stacked form view with the bold header
// label (control 1010) at the top right, four grey rule lines along the top
// edge, tooltips for every child control, scroll bars only while smaller
// than its template, and an About command; toolbars take the place of
// placeholder controls.
#pragma once

#include <BCGToolBar.h>
#include <KORLabel.h>
#include <KorStackedPages.h>

#include <initializer_list>
#include <optional>
#include <vector>

class CWharfFormView : public CStackedFormView
{
    DECLARE_DYNAMIC(CWharfFormView)
public:
    explicit CWharfFormView(UINT nIDTemplate);

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Makes the toolbar of the resource a child of the parent in place of
    // the placeholder control (which is destroyed; the bar takes its id and
    // has the parent as owner), without borders or gripper, with tool tips.
    // Alignments: 0 left or top, 1 centred, 2 right or bottom in the
    // placeholder's rectangle; any other value puts the bar at 0 on that
    // axis. FALSE when the placeholder or the resource is missing.
    static BOOL CreateToolBarAtPlaceholder(CBCGToolBar* pToolBar, CWnd* pParent, UINT nPlaceholderID,
                                           UINT nToolBarResID, int nHorzAlign, int nVertAlign);

    // Runs the page's deferred set-up (and adds its tooltips) now when it has not run yet.
    void CompleteDeferredSetUp();

    // Four lines from x 0 to the width at y 0 to 3, darkest at the top.
    bool OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override;
    // Nothing drawn, so no size gripper.
    bool OnDrawBackgroundBorder(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override { return true; }
    // No page of Bravik stacks pages.
    bool SaveAllPages() override { return false; }
    bool CanCloseAllPages() override { return false; }

    // The resizeable layout; a page smaller than its template scrolls, with
    // a scroll bar for each direction in which it is too small.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // A section caption of a page: bold in the header colour, transparent,
    // a band in the header gradient colour along its bottom, the picture.
    static void StyleSectionCaption(CKORLabel& label, UINT nImage);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // Move x, move y, grow x, grow y of a control: fractions of the page's change of size.
    struct LayoutRule
    {
        UINT id;
        double x, y, cx, cy;
    };
    void BindLayoutRules(std::initializer_list<LayoutRule> rules);

    // The part of a page's set-up that need not hold up the main window: a
    // page overrides it and calls ScheduleDeferredSetUp at the end of its
    // OnInitialUpdate. While the main window is still hidden it runs from
    // the message loop once the window is up, or when the page is shown
    // after that, whichever comes first; otherwise at once.
    virtual void OnDeferredSetUp() {}
    void ScheduleDeferredSetUp();
    bool IsMainWindowUp() const;

    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnDeferredSetUpMessage(WPARAM wParam, LPARAM lParam);

    afx_msg void OnAbout();
    afx_msg void OnHelp();

    CToolTipCtrl m_ToolTip;
    CKORLabel m_HeaderLabel;

private:
    // Shows the scroll bars the client needs against the template and lays
    // the controls out in the client they leave.
    void UpdateScrollBars();
    // Moves the page's content to show the position at the top-left corner.
    void ScrollTo(CPoint position);

    CPoint m_ScrollPosition{0, 0};
    bool m_bUpdatingBars = false;
    bool m_bSetUpPending = false;
    // The children that get tooltips once the main window is up.
    std::optional<std::vector<HWND>> m_pendingToolTipChildren;

    DECLARE_MESSAGE_MAP()
};
