// The tasks pane: groups of tasks (text, icon, command) stacked in a
// window; a click on a task sends its command to the pane's owner. With the
// keyboard focus, the arrow keys move a focus frame between the shown tasks
// and Enter or Space opens the framed task as a click does.
#pragma once

#include <afxcmn.h>
#include <afxframe.h>

#include <memory>
#include <vector>

class CBCGTasksPane;
class CBCGTasksGroup;

class CBCGTask : public CObject
{
public:
    CBCGTask(CBCGTasksGroup* pGroup, LPCSTR lpszName, int nIcon, UINT uiCommandID)
        : m_pGroup(pGroup), m_strName(lpszName), m_nIcon(nIcon), m_uiCommandID(uiCommandID)
    {
    }

    CBCGTasksGroup* m_pGroup;
    CString m_strName;
    int m_nIcon;
    UINT m_uiCommandID;
    DWORD_PTR m_dwUserData = 0;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    CRect m_rect;
};

class CBCGTasksGroup : public CObject
{
public:
    CBCGTasksGroup(CBCGTasksPane* pPane, LPCSTR lpszName, BOOL bIsSpecial, HICON hIcon = nullptr)
        : m_pPane(pPane), m_strName(lpszName), m_bIsSpecial(bIsSpecial), m_hIcon(hIcon)
    {
        if (hIcon != nullptr)
            m_sizeIcon = CSize(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    }

    CBCGTasksPane* m_pPane;
    CString m_strName;
    BOOL m_bIsSpecial;
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon;
    CSize m_sizeIcon;
    BOOL m_bBottomLocation = FALSE;
    // The caption's rectangle and the tasks' area below it.
    CRect m_rect;
    CRect m_rectGroup;
    std::vector<std::unique_ptr<CBCGTask>> m_lstTasks;
};

class CBCGTasksPane : public CWnd
{
    DECLARE_DYNAMIC(CBCGTasksPane)
public:
    CBCGTasksPane();
    ~CBCGTasksPane() override;

    // A child window of the parent (dwStyle with WS_CHILD) in rect.
    virtual BOOL Create(LPCSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle);

    // The task icons: a bitmap strip of cx-wide images with the mask colour.
    BOOL SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent = RGB(255, 0, 255));
    // Paints the work area through the overridable OnEraseWorkArea.
    void EnableWorkAreaPainting(BOOL bEnable = TRUE) { m_bWorkAreaPainting = bEnable; }

    // The new group's index.
    int AddGroup(LPCSTR lpszGroupName, BOOL bBottomLocation = FALSE, BOOL bSpecial = FALSE, HICON hIcon = nullptr);
    void RemoveGroup(int nGroup);
    void RemoveAllGroups(BOOL bRecalcLayout = TRUE);
    // The new task's index in the group; -1 for a group that does not exist.
    int AddTask(int nGroup, LPCSTR lpszTaskName, int nTaskIcon = -1, UINT uiCommandID = 0, DWORD_PTR dwUserData = 0);
    int GetGroupCount() const { return static_cast<int>(m_lstTaskGroups.size()); }
    // -1 for a group that does not exist.
    int GetTaskCount(int nGroup) const;
    CBCGTasksGroup* GetTaskGroup(int nGroup) const;
    CBCGTask* GetTask(int nGroup, int nTask) const;
    // The task at a client point, or null.
    CBCGTask* TaskFromPoint(CPoint pt) const;
    // The task the keys work on, or null.
    CBCGTask* GetFocusedTask() const { return m_pFocusedTask; }

    // Places groups and tasks in the client area.
    virtual void RecalcLayout(BOOL bRedraw = TRUE);
    // Enables the tasks by the command handlers that the target has
    // (without one a task is disabled when bDisableIfNoHndler).
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    // -1: the visual manager's offsets.
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;

protected:
    // Paints the whole work area: background, groups and tasks.
    virtual void OnEraseWorkArea(CDC* pDC, CRect rectWorkArea);
    // The background and every group; the marked task (null for none) gets
    // an edge of the style and is never drawn hot.
    void DrawWorkArea(CDC* pDC, const CRect& rectWorkArea, const CBCGTask* pMarked, UINT nMarkEdge);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);

    std::vector<std::unique_ptr<CBCGTasksGroup>> m_lstTaskGroups;
    CImageList m_lstIcons;
    CBCGTask* m_pHotTask = nullptr;
    CBCGTask* m_pFocusedTask = nullptr;
    BOOL m_bWorkAreaPainting = FALSE;
    // The scroll offset of the work area (no scrolling yet: 0).
    int m_nVertScrollOffset = 0;

    DECLARE_MESSAGE_MAP()

private:
    // The tasks shown, from top to bottom.
    std::vector<CBCGTask*> ShownTasks() const;
    void MoveFocus(int nStep);
    void InvalidateFocusedTask();
    // Sends the task's command to the owner, as a click on it does.
    void OpenTask(const CBCGTask* pTask);
};
