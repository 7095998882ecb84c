/*
 * Paints groups of tasks in a window and posts a task's command to the owner when it is clicked or
 * opened from the keyboard. The pane owns the groups and the groups own their tasks, while the hot
 * and focused tasks are plain pointers into them that must be cleared before their task goes.
 * RecalcLayout writes the rectangles that painting, hit testing and invalidation read, so it has
 * to follow a change of groups, tasks or size. Idle-time updates enable or disable tasks through
 * the usual MFC command handlers.
 */
#include "BCGTasksPane.h"

#include "BCGGlobals.h"
#include "BCGVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBCGTasksPane, CWnd)

BEGIN_MESSAGE_MAP(CBCGTasksPane, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CBCGTasksPane::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_GETDLGCODE, &CBCGTasksPane::OnGetDlgCode)
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
// Layout of the work area, in pixels.
const int kMargin = 12;
const int kGroupSpacing = 12;
const int kCaptionHeight = 25;
const int kTaskHeight = 20;
const int kTaskIndent = 10;
// Applied both above and below the tasks, so an open group without visible tasks still has an area
// 12 pixels high.
const int kAreaPadding = 6;

// Enables a task from the command handlers of a target.
class CTaskCmdUI : public CCmdUI
{
public:
    // The ID has to be set before DoUpdate, which routes the update to handlers by it.
    explicit CTaskCmdUI(CBCGTask* pTask) : m_pTask(pTask) { m_nID = pTask->m_uiCommandID; }
    void Enable(BOOL bOn) override
    {
        m_pTask->m_bEnabled = bOn;
        // Tells DoUpdate that a handler has decided. Otherwise, when asked to disable unhandled
        // commands, it would set the state again by whether a command handler exists.
        m_bEnableChanged = TRUE;
    }
    // A task takes only its enabled state from handlers. The base versions of these three would
    // act on a menu or control, and none is set here.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}

private:
    CBCGTask* m_pTask;
};
}  // namespace

CBCGTasksPane::CBCGTasksPane() = default;
CBCGTasksPane::~CBCGTasksPane() = default;

BOOL CBCGTasksPane::Create(LPCSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle)
{
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CWnd::Create(cls, lpszCaption, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CBCGTasksPane::SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent)
{
    // Attach expects an object without a list, so the old one goes first. If loading then fails
    // the pane has no icons, and DrawWorkArea passes a null list on.
    m_lstIcons.DeleteImageList();
    HIMAGELIST hList = ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(uiImageListResID), cx, 0,
                                            clrTransparent, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    return hList != nullptr && m_lstIcons.Attach(hList);
}

// Returns the new group's position, which shifts down by one when a group before it is removed.
int CBCGTasksPane::AddGroup(LPCSTR lpszGroupName, BOOL bBottomLocation, BOOL bSpecial, HICON hIcon)
{
    auto group = std::make_unique<CBCGTasksGroup>(this, lpszGroupName, bSpecial, hIcon);
    group->m_bBottomLocation = bBottomLocation;
    m_lstTaskGroups.push_back(std::move(group));
    RecalcLayout();
    return GetGroupCount() - 1;
}

void CBCGTasksPane::RemoveGroup(int nGroup)
{
    CBCGTasksGroup* pGroup = GetTaskGroup(nGroup);
    if (pGroup == nullptr)
        return;
    // The test reads the task's own group pointer, so it has to run before erase destroys the
    // group with its tasks.
    if (m_pHotTask != nullptr && m_pHotTask->m_pGroup == pGroup)
        m_pHotTask = nullptr;
    if (m_pFocusedTask != nullptr && m_pFocusedTask->m_pGroup == pGroup)
        m_pFocusedTask = nullptr;
    m_lstTaskGroups.erase(m_lstTaskGroups.begin() + nGroup);
    RecalcLayout();
}

// Without the recalculation the old picture stays until the caller lays out or repaints the pane.
void CBCGTasksPane::RemoveAllGroups(BOOL bRecalcLayout)
{
    m_pHotTask = nullptr;
    m_pFocusedTask = nullptr;
    m_lstTaskGroups.clear();
    if (bRecalcLayout)
        RecalcLayout();
}

// Returns the task's index within its group, or -1 if the group does not exist. A task with
// command 0 is passed over by command updates and does nothing when opened.
int CBCGTasksPane::AddTask(int nGroup, LPCSTR lpszTaskName, int nTaskIcon, UINT uiCommandID, DWORD_PTR dwUserData)
{
    CBCGTasksGroup* pGroup = GetTaskGroup(nGroup);
    if (pGroup == nullptr)
        return -1;
    auto task = std::make_unique<CBCGTask>(pGroup, lpszTaskName, nTaskIcon, uiCommandID);
    task->m_dwUserData = dwUserData;
    pGroup->m_lstTasks.push_back(std::move(task));
    RecalcLayout();
    return static_cast<int>(pGroup->m_lstTasks.size()) - 1;
}

// Returns -1 for a group that does not exist, which sets it apart from an empty group with 0.
int CBCGTasksPane::GetTaskCount(int nGroup) const
{
    CBCGTasksGroup* pGroup = GetTaskGroup(nGroup);
    return pGroup != nullptr ? static_cast<int>(pGroup->m_lstTasks.size()) : -1;
}

// An index out of range gives null. The pane keeps ownership, so the pointer holds only until the
// group is removed.
CBCGTasksGroup* CBCGTasksPane::GetTaskGroup(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? m_lstTaskGroups[static_cast<size_t>(nGroup)].get() : nullptr;
}

CBCGTask* CBCGTasksPane::GetTask(int nGroup, int nTask) const
{
    CBCGTasksGroup* pGroup = GetTaskGroup(nGroup);
    if (pGroup == nullptr || nTask < 0 || nTask >= static_cast<int>(pGroup->m_lstTasks.size()))
        return nullptr;
    return pGroup->m_lstTasks[static_cast<size_t>(nTask)].get();
}

CBCGTask* CBCGTasksPane::TaskFromPoint(CPoint pt) const
{
    for (const auto& group : m_lstTaskGroups) {
        // RecalcLayout leaves the tasks of a collapsed group and hidden tasks with their old
        // rectangles, so both must be left out or a click could hit a task that is not shown.
        // Disabled tasks are still returned.
        if (group->m_bIsCollapsed)
            continue;
        for (const auto& task : group->m_lstTasks)
            if (task->m_bVisible && task->m_rect.PtInRect(pt))
                return task.get();
    }
    return nullptr;
}

void CBCGTasksPane::RecalcLayout(BOOL bRedraw)
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    // The scroll offset is already taken off here, so the stored rectangles are client
    // coordinates. Without an offset, a named group with two tasks has its caption from 12 to 37,
    // tasks at 43 and 63, and an area ending at 89; the next group starts at 101.
    int y = kMargin - m_nVertScrollOffset;
    for (const auto& group : m_lstTaskGroups) {
        group->m_rect = CRect(kMargin, y, client.right - kMargin,
                              y + (group->m_strName.IsEmpty() ? 0 : kCaptionHeight));
        y = group->m_rect.bottom;
        int top = y;
        if (!group->m_bIsCollapsed) {
            y += kAreaPadding;
            for (const auto& task : group->m_lstTasks) {
                if (!task->m_bVisible)
                    continue;
                task->m_rect = CRect(kMargin + kTaskIndent, y, client.right - kMargin - kTaskIndent, y + kTaskHeight);
                y += kTaskHeight;
            }
            y += kAreaPadding;
        }
        // For a collapsed group top and y are equal, so its area has no height.
        group->m_rectGroup = CRect(kMargin, top, client.right - kMargin, y);
        y += kGroupSpacing;
    }
    if (bRedraw)
        Invalidate();
}

void CBCGTasksPane::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    if (pTarget == nullptr)
        return;
    bool bChanged = false;
    for (const auto& group : m_lstTaskGroups)
        for (const auto& task : group->m_lstTasks) {
            if (task->m_uiCommandID == 0)
                continue;
            BOOL bWasEnabled = task->m_bEnabled;
            CTaskCmdUI cmdUI(task.get());
            cmdUI.DoUpdate(pTarget, bDisableIfNoHndler);
            // The pane is repainted only if a state really changed, since this runs again and
            // again at idle time.
            bChanged = bChanged || bWasEnabled != task->m_bEnabled;
        }
    if (bChanged)
        Invalidate();
}

LRESULT CBCGTasksPane::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The parent frame is the target, so its command routing decides; without a frame nothing is
    // updated.
    OnUpdateCmdUI(GetParentFrame(), TRUE);
    return 0;
}

// Draws the background and then the groups in order, each from the back to the front. The marked
// task gets an edge around it and is not drawn as hot; null marks none.
void CBCGTasksPane::DrawWorkArea(CDC* pDC, const CRect& rectWorkArea, const CBCGTask* pMarked, UINT nMarkEdge)
{
    CBCGVisualManager* pManager = CBCGVisualManager::GetInstance();
    CRect rectBack = rectWorkArea;
    rectBack.OffsetRect(0, -m_nVertScrollOffset);
    pManager->OnFillTasksPaneBackground(pDC, rectBack);

    CFont* pOldFont = pDC->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    CImageList* pIcons = m_lstIcons.GetSafeHandle() != nullptr ? &m_lstIcons : nullptr;
    for (const auto& group : m_lstTaskGroups) {
        const BOOL bSpecial = group->m_bIsSpecial;
        if (group->m_bIsCollapsed && !group->m_strName.IsEmpty()) {
            pManager->OnDrawTasksGroupCaption(pDC, group.get());
            continue;
        }
        // The interior must be filled before the caption, border and tasks, which would otherwise
        // be painted over.
        pManager->OnFillTasksGroupInterior(pDC, group->m_rectGroup, bSpecial);
        if (!group->m_strName.IsEmpty())
            pManager->OnDrawTasksGroupCaption(pDC, group.get());
        pManager->OnDrawTasksGroupAreaBorder(pDC, group->m_rectGroup, bSpecial, group->m_strName.IsEmpty());
        for (const auto& task : group->m_lstTasks) {
            if (!task->m_bVisible)
                continue;
            if (task.get() == pMarked) {
                CRect edge = task->m_rect;
                edge.InflateRect(3, 1);
                pDC->DrawEdge(edge, nMarkEdge, BF_RECT);
            }
            // Clipping keeps a task's drawing inside its own rectangle. The state must be restored
            // for each task, because IntersectClipRect only narrows the region: the next task,
            // lying lower, would be left with nothing to draw in.
            int saved = pDC->SaveDC();
            pDC->IntersectClipRect(task->m_rect);
            pManager->OnDrawTask(pDC, task.get(), pIcons, task.get() == m_pHotTask && task.get() != pMarked);
            pDC->RestoreDC(saved);
            // The focus rectangle shows only while the pane has the focus, which is why gaining
            // and losing it both invalidate the task.
            if (task.get() == m_pFocusedTask && ::GetFocus() == m_hWnd)
                pDC->DrawFocusRect(task->m_rect);
        }
    }
    pDC->SelectObject(pOldFont);
}

void CBCGTasksPane::OnEraseWorkArea(CDC* pDC, CRect rectWorkArea)
{
    DrawWorkArea(pDC, rectWorkArea, nullptr, 0);
}

void CBCGTasksPane::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(client);
    // Painted off screen, then copied at once.
    CDC memDC;
    memDC.CreateCompatibleDC(&paintDC);
    CBitmap bitmap;
    // The bitmap is matched to the paint DC, as a new memory DC would give a monochrome one. A
    // size of at least 1 by 1 keeps it valid for an empty window.
    bitmap.CreateCompatibleBitmap(&paintDC, std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1));
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    if (m_bWorkAreaPainting)
        OnEraseWorkArea(&memDC, client);
    else
        DrawWorkArea(&memDC, client, nullptr, 0);
    paintDC.BitBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory DC and must not be selected into it by then.
    memDC.SelectObject(pOld);
}

BOOL CBCGTasksPane::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnPaint covers the whole client area; erasing
    // first would flicker.
    return TRUE;
}

void CBCGTasksPane::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CBCGTasksPane::OnMouseMove(UINT, CPoint point)
{
    CBCGTask* pTask = TaskFromPoint(point);
    if (pTask == m_pHotTask)
        return;
    // Both the old and the new task are invalidated, so one loses the highlight and the other
    // gains it.
    if (m_pHotTask != nullptr)
        InvalidateRect(m_pHotTask->m_rect);
    m_pHotTask = pTask;
    if (pTask != nullptr) {
        InvalidateRect(pTask->m_rect);
        // A leave request is used up once WM_MOUSELEAVE arrives, so it is renewed whenever a task
        // becomes hot.
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
}

void CBCGTasksPane::OnMouseLeave()
{
    if (m_pHotTask != nullptr)
        InvalidateRect(m_pHotTask->m_rect);
    m_pHotTask = nullptr;
}

void CBCGTasksPane::OnLButtonUp(UINT, CPoint point)
{
    OpenTask(TaskFromPoint(point));
}

// Accepts null, which is what a click beside the tasks or a missing focused task gives. The
// command is posted rather than sent, so the input handler has finished before it runs, even if it
// removes this very task.
void CBCGTasksPane::OpenTask(const CBCGTask* pTask)
{
    CWnd* pOwner = GetOwner();
    if (pTask != nullptr && pTask->m_bEnabled && pTask->m_uiCommandID != 0 && pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, pTask->m_uiCommandID);
}

// Lists the tasks that can be seen, group by group, which is the order the arrow keys follow. It
// leaves out the same tasks as TaskFromPoint.
std::vector<CBCGTask*> CBCGTasksPane::ShownTasks() const
{
    std::vector<CBCGTask*> tasks;
    for (const auto& group : m_lstTaskGroups) {
        if (group->m_bIsCollapsed)
            continue;
        for (const auto& task : group->m_lstTasks)
            if (task->m_bVisible)
                tasks.push_back(task.get());
    }
    return tasks;
}

void CBCGTasksPane::InvalidateFocusedTask()
{
    if (m_pFocusedTask != nullptr && m_hWnd != nullptr)
        InvalidateRect(m_pFocusedTask->m_rect);
}

// Moves by nStep and stops at either end: with three tasks and the last one focused, a step of 1
// stays at index 2. If the focused task is null or no longer shown, the first shown task is taken
// whatever the step.
void CBCGTasksPane::MoveFocus(int nStep)
{
    const std::vector<CBCGTask*> tasks = ShownTasks();
    if (tasks.empty())
        return;
    const auto current = std::find(tasks.begin(), tasks.end(), m_pFocusedTask);
    std::ptrdiff_t nIndex = 0;
    if (current != tasks.end())
        nIndex = std::clamp<std::ptrdiff_t>(current - tasks.begin() + nStep, 0,
                                            static_cast<std::ptrdiff_t>(tasks.size()) - 1);
    // Invalidated once before and once after the change, so the old rectangle disappears and the
    // new one is drawn.
    InvalidateFocusedTask();
    m_pFocusedTask = tasks[static_cast<size_t>(nIndex)];
    InvalidateFocusedTask();
}

LRESULT CBCGTasksPane::OnGetDlgCode(WPARAM, LPARAM lParam)
{
    // Enter opens a task here rather than pressing a dialog's default button.
    const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
    // The message is null when a dialog only asks in general. Claiming just Enter leaves keys such
    // as Tab and Escape to the dialog.
    const bool bEnter = pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN;
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (bEnter ? DLGC_WANTMESSAGE : 0);
}

void CBCGTasksPane::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_UP:
    case VK_LEFT:
        MoveFocus(-1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        MoveFocus(1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        OpenTask(m_pFocusedTask);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CBCGTasksPane::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    const std::vector<CBCGTask*> tasks = ShownTasks();
    // A task focused earlier keeps its place if it is still shown; otherwise a step of 0 picks the
    // first one.
    if (std::find(tasks.begin(), tasks.end(), m_pFocusedTask) == tasks.end())
        MoveFocus(0);
    InvalidateFocusedTask();
}

void CBCGTasksPane::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // The repaint comes after the focus has gone, so DrawWorkArea leaves the focus rectangle out.
    InvalidateFocusedTask();
}

BOOL CBCGTasksPane::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CBCGTask* pTask = TaskFromPoint(pt);
    // The hand appears only over a task that is enabled; elsewhere the default handling sets the
    // cursor.
    if (nHitTest == HTCLIENT && pTask != nullptr && pTask->m_bEnabled) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}
