// The layout engine of every dialog and page: it remembers the design size
// of the window and of each bound control, moves and stretches the controls
// by their anchor rules when the window is resized, keeps the window from
// becoming smaller than its design size, can throttle repainting while the
// frame is dragged, paints the background through its background manager
// and makes static texts and buttons transparent on it.
#pragma once

#include "KORResizeableGeometry.h"
#include "KorDlgBackgroundMgr.h"

#include <memory>
#include <vector>

class CKorBmpCaptionMgr;

namespace KORResizeableWnd {

// One bound control: its id, design rectangle (client coordinates), rule
// and the design widths of its list columns.
struct CBindCtlToConstraint
{
    int nID;
    CRect rectDesign;
    CtlConstraint constraint;
    std::vector<int> designColumnWidths;
};

typedef std::vector<std::unique_ptr<CBindCtlToConstraint>> CResizeCtlList;

class CResizeableWnd
{
public:
    CResizeableWnd(CWnd* pOwner, UINT nTemplateId, bool bGripper);
    virtual ~CResizeableWnd();
    CResizeableWnd(const CResizeableWnd&) = delete;
    CResizeableWnd& operator=(const CResizeableWnd&) = delete;

    // After every relayout.
    virtual void OnLayoutChanged();
    // Before the background fill; FALSE suppresses it (default: the visual manager's first hook).
    virtual bool OnDrawBackground(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);
    // Before the background pictures; FALSE suppresses them (default: the visual manager's second hook).
    virtual bool OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);
    // After the filled rectangles; FALSE suppresses the gripper (default: the visual manager's border lines).
    virtual bool OnDrawBackgroundBorder(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect);

    // Once the owner's controls exist: design sizes, "$Geometry:" rules, the
    // background, and room for the background's header picture.
    void CaptureLayout();
    // Binds (or rebinds) a control; FALSE when the owner has no such child.
    bool BindControl(int nID, const CtlConstraint& constraint);
    bool BindControlFactors(int nID, std::vector<double> columnShares, double x, double y, double cx, double cy);
    bool BindControlStretchX(int nID, std::vector<double> columnShares = {});
    void Relayout(int newWidth, int newHeight, int designWidth, int designHeight);
    // Called first by the window bases for every message; TRUE when consumed.
    BOOL FilterMessage(UINT message, WPARAM wParam, LRESULT* pResult);
    // The window bases' OnWndMsg step: FilterMessage with the result stored
    // only when the caller asks for it.
    BOOL FilterWndMsg(UINT message, WPARAM wParam, LRESULT* pResult);
    // After the base's OnNotify: a property page that became active lays out again.
    void AfterNotify(LPARAM lParam);
    // Control colours: transparent statics and buttons, edits in the visual manager's colours.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Lays the controls out for the current size once more.
    BOOL ReapplySize();
    HRESULT EnableBitmapCaption(BOOL bMinimizeBox, BOOL bMaximizeBox, BOOL bHelpButton, BOOL bCloseButton,
                                int nIconMode);
    HRESULT SetCaptionText(LPCSTR lpszText);

    // Takes the current client size and control rectangles as the design
    // (after a window sized its controls itself).
    void RecaptureDesign();
    // No minimum size until RecaptureDesign, so that a window that arranges
    // its controls itself can also become smaller than its template.
    void ReleaseDesign() { m_rectDesign.SetRectEmpty(); }
    // The children below y were moved down by dy (for a header picture or a
    // bitmap caption): their bindings' design rectangles move with them.
    void ShiftBindings(int dy, int y);
    // Added once to the design height at the next minimum-size query.
    void SetPendingHeightGrowth(int nGrowth) { m_nPendingHeightGrowth = nGrowth; }
    HBRUSH GetParentBackgroundBrush() const
    {
        return static_cast<HBRUSH>(m_pParentBrush != nullptr ? m_pParentBrush->GetSafeHandle() : nullptr);
    }
    CKorDlgBackgroundMgr& GetBackgroundManager() { return m_BackgroundMgr; }
    CKorBmpCaptionMgr* GetCaptionManager() const { return m_pCaptionMgr.get(); }
    const CRect& GetDesignClientRect() const { return m_rectDesign; }
    const CBindCtlToConstraint* FindBinding(int nID) const;
    size_t GetBindingCount() const { return m_Controls.size(); }
    // Repaint throttling while the frame is dragged (off unless switched on).
    void EnableThrottling(bool bEnable, UINT nIntervalMs = 500)
    {
        m_bThrottling = bEnable;
        m_nThrottleInterval = nIntervalMs;
    }
    UINT GetTimerRepaintCount() const { return m_nTimerRepaints; }

protected:
    // The minimum and maximum tracking sizes (WM_GETMINMAXINFO of dialogs).
    void FillMinMaxInfo(MINMAXINFO* pInfo);
    // WM_SIZE of dialogs and pages.
    void OnSizeDialog(UINT nType, int cx, int cy);
    void OnSizeFormView(UINT nType, int cx, int cy);
    void SuspendThrottling(bool bSuspend) { m_bThrottleSuspended = bSuspend; }

    bool m_bMainVariant = false;
    CWnd* m_pOwner;
    CRect m_rectCurrent;
    CRect m_rectDesign;

private:
    void CaptureRects();
    void ScanGeometryButtons();
    static bool IsGeometryButton(HWND hWnd);
    void RebuildParentBrush();
    static int GetListColumnCount(HWND hWnd);
    void ApplyBinding(HDWP& hDefer, const CBindCtlToConstraint& binding, int newWidth, int newHeight, int designWidth,
                      int designHeight);

    CResizeCtlList m_Controls;
    UINT m_nLockFlags = 0;
    int m_nPendingHeightGrowth = 0;
    int m_nPendingWidthGrowth = 0;
    bool m_bThemeActive;
    std::unique_ptr<CBrush> m_pParentBrush;
    CKorDlgBackgroundMgr m_BackgroundMgr;
    std::unique_ptr<CKorBmpCaptionMgr> m_pCaptionMgr;
    bool m_bHeaderOption = true;
    UINT m_nTemplateId;
    CString m_strCaption;
    bool m_bThrottling = false;
    UINT m_nThrottleInterval = 500;
    bool m_bSizing = false;
    bool m_bThrottleSuspended = false;
    UINT m_nSuppressedPaints = 0;
    UINT_PTR m_nTimerId = 0;
    UINT m_nTimerRepaints = 0;
};

}  // namespace KORResizeableWnd
