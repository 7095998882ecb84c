/*
 * Marks one task of the pane and supplies its background colour. The mark is kept as a group and
 * task index, not as a pointer, and is looked up again at each erase, so indexes that no longer
 * name a task fall back to the plain base drawing.
 */
#include "KORTasksPane.h"

#include "KORVisualManager.h"

IMPLEMENT_DYNAMIC(CKORTasksPane, CBCGTasksPane)

BEGIN_MESSAGE_MAP(CKORTasksPane, CBCGTasksPane)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CKORTasksPane::CKORTasksPane()
{
    CKORVisualManager::GetInstance()->SaveTasksPaneFace();
}

void CKORTasksPane::InvalidateHighlightedTask()
{
    CBCGTask* pTask = GetTask(m_nHighlightedGroup, m_nHighlightedTask);
    if (pTask != nullptr && m_hWnd != nullptr && !pTask->m_rect.IsRectEmpty()) {
        CRect rect = pTask->m_rect;
        // The frame lies around the task.
        rect.InflateRect(4, 2);
        InvalidateRect(rect);
    }
}

void CKORTasksPane::SetHighlightedTask(int nGroup, int nTask)
{
    // Runs before the indexes change, because it is the old task's frame that must be erased.
    InvalidateHighlightedTask();
    m_nHighlightedGroup = nGroup;
    m_nHighlightedTask = nTask;
    m_nHighlightEdge = BDR_SUNKENOUTER;
    if (CBCGTask* pTask = GetTask(nGroup, nTask); pTask != nullptr) {
        InvalidateHighlightedTask();
        // The keys start from the page being shown.
        m_pFocusedTask = pTask;
    } else {
        m_nHighlightedGroup = m_nHighlightedTask = -1;
    }
}

void CKORTasksPane::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    // Passing FALSE instead of the caller's flag keeps tasks without a command handler enabled.
    CBCGTasksPane::OnUpdateCmdUI(pTarget, FALSE);
}

void CKORTasksPane::OnEraseWorkArea(CDC* pDC, CRect rectWorkArea)
{
    const CBCGTask* pHighlighted = GetTask(m_nHighlightedGroup, m_nHighlightedTask);
    if (pHighlighted == nullptr) {
        CBCGTasksPane::OnEraseWorkArea(pDC, rectWorkArea);
        return;
    }
    DrawWorkArea(pDC, rectWorkArea, pHighlighted, m_nHighlightEdge);
}

BOOL CKORTasksPane::OnEraseBkgnd(CDC*)
{
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    if (pManager->m_clrTaskPaneFace != KOR_COLOR_UNSET) {
        // The old brush must go before a new one can be created in the same object. These
        // globalData colours are shared with the library's other controls.
        globalData.brBarFace.DeleteObject();
        globalData.brBarFace.CreateSolidBrush(pManager->m_clrTaskPaneFace);
        globalData.clrBarFace = globalData.clrBarShadow = globalData.clrBarHilite = pManager->m_clrTaskPaneFace;
    }
    return TRUE;
}
