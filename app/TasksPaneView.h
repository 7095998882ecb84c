// The left pane of the main window: the tasks pane with the offered views
// in their groups, the pages of those views (created once, shown one at a
// time in the right pane), the view switch and the tasks' commands.
#pragma once

#include "ProgramLocator.h"
#include "TaskPaneModel.h"

#include <KORTasksPane.h>

class CMainFrame;

class CTasksPaneView : public CView
{
    DECLARE_DYNCREATE(CTasksPaneView)
public:
    // Sets g_pTasksPaneView and loads the bottom picture.
    CTasksPaneView();
    // Clears g_pTasksPaneView.
    ~CTasksPaneView() override;

    // Creates the tasks pane, adds the offered views and shows the tasks. A
    // page is made when its view is first shown; the others follow from the
    // message loop, one at a time, so that they need not hold up the main window.
    void BuildTaskPane();
    // Makes the pages not made yet from the message loop, one at a time, each
    // tried once.
    void MakeRemainingPages();
    // Shows the view at the message loop's first turn, before the window's first
    // paint, unless a view was shown by then: the window need not wait for its page.
    void ShowStartView(int nView) { m_nPendingStartView = nView; }
    // The view's page, made now (hidden) when it was not yet; null without one.
    CWnd* GetPage(int nView);
    // 1 without task text, E_FAIL when the group holds the view already, 0 when added.
    int AddView(int nGroup, int nView);
    // Takes the view's task out of the group and shows the tasks again.
    void RemoveView(int nGroup, int nView);
    // Shows the groups and tasks again by the hide settings.
    void RebuildTaskPane();
    bool IsViewHidden(int nView) const;
    // S_OK when a page was shown, S_FALSE for a task without a page, E_FAIL
    // without a task; E_PENDING while the view's page is being made (a step
    // nested in its making asks).
    HRESULT SwitchToView(int nView);
    // A page is being made: its making may let messages run meanwhile.
    bool IsMakingPage() const { return m_nPagesInMaking > 0; }
    HRESULT SwitchToPreviousView();
    TaskRecord* FindTask(int nView, int* pGroupHandle = nullptr, int* pTaskHandle = nullptr)
    {
        return m_Model.FindTask(nView, pGroupHandle, pTaskHandle);
    }
    int GetViewCount() const { return m_Model.GetViewCount(); }
    int GetViewAt(int n) const { return m_Model.GetViewAt(n); }
    CKORTasksPane& GetTasksPane() { return m_TasksPane; }

    // The bottom picture at the bottom-left corner.
    void OnDraw(CDC* pDC) override;
    // Loads the bitmap as the bottom picture (drawn at the size measured at
    // construction) and repaints the pane without erasing.
    void SetBottomPicture(UINT nBitmapId);

    int m_nCurrentView = -1;
    int m_nPreviousView = -1;
    // The bottom picture; the capture page swaps bitmaps 314 and 320 while it records.
    CBitmap m_BottomPicture;
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    // Where the commands find the players and the label editor.
    CProgramLocator m_Programs;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    // The commands that switch to a view.
    afx_msg BOOL OnSwitchCommand(UINT nID);
    afx_msg void OnHelpTask();
    afx_msg void OnAboutTask();
    afx_msg void OnPlayerTask();
    afx_msg void OnMediaPlayerTask();
    afx_msg void OnWaitTask();
    afx_msg void OnLabelEditorTask();
    afx_msg void OnRadioPortalTask();
    afx_msg void OnStationPortalTask();
    afx_msg void OnOnlineSearchTask();
    afx_msg LRESULT OnCreateNextPage(WPARAM wParam, LPARAM lParam);
    // What waited for the making of a page goes on.
    afx_msg LRESULT OnPageMade(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Starts the program (nothing for none) owned by the main window.
    void Start(const ProgramToStart& program);
    void RunStationSearch(LPCSTR lpszStartUrl);

    // A view's page: its class, and the splitter's index once it is made.
    struct PageSlot
    {
        CRuntimeClass* pPageClass;
        int nSplitterIndex = -1;
        bool bTriedFromLoop = false;
        bool bMaking = false;
    };
    // The splitter's index of the slot's page, made now when it was not yet
    // and given its initial update.
    int PageIndexOf(PageSlot& slot);
    // The same for the task's page; -1 without one.
    int PageIndexOf(const TaskRecord& task);

    std::vector<PageSlot> m_PageSlots;
    int m_nPendingStartView = -1;
    int m_nPagesInMaking = 0;
    TaskPaneModel m_Model;
    CKORTasksPane m_TasksPane;
    CMainFrame* m_pMainFrame;
};

// The task pane view while it exists.
extern CTasksPaneView* g_pTasksPaneView;
