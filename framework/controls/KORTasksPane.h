// The tasks pane of the main window's left pane: marks the task of the page
// being shown with a sunken frame (the keys start from that task), keeps
// every task enabled and paints its background in the visual manager's
// task-pane colour.
#pragma once

#include <BCGCBProInc.h>

class CKORTasksPane : public CBCGTasksPane
{
    DECLARE_DYNAMIC(CKORTasksPane)
public:
    CKORTasksPane();

    // -1, -1: no highlighted task; an index beyond the groups or tasks clears it.
    void SetHighlightedTask(int nGroup, int nTask);
    int GetHighlightedGroup() const { return m_nHighlightedGroup; }
    int GetHighlightedTask() const { return m_nHighlightedTask; }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    void OnEraseWorkArea(CDC* pDC, CRect rectWorkArea) override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    void InvalidateHighlightedTask();

    int m_nHighlightedGroup = -1;
    int m_nHighlightedTask = -1;
    UINT m_nHighlightEdge = BDR_SUNKENOUTER;
};
