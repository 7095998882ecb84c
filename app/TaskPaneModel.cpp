/*
 * Keeps groups and tasks in the order they were added, apart from the control that shows them.
 * AddView fills a task from the view table and gets its page index from the factory. Rebuild
 * offers the visible part to the sink and stores the handles it answers, which FindTask hands out.
 * Those handles hold until the next Rebuild, which has to follow a change before the control shows
 * it.
 */
#include "TaskPaneModel.h"

#include "ViewTable.h"

#include <KorAppHelpers.h>
#include <KorTrace.h>

#include <algorithm>

int TaskPaneModel::AddView(int nGroup, int nView, const PageFactory& createPage)
{
    const ViewTableRow* pRow = GetViewRow(nView);
    if (pRow == nullptr || pRow->nTaskTextId == 0)
        return 1;

    auto group = std::find_if(m_Groups.begin(), m_Groups.end(), [&](const TaskGroup& g) { return g.nGroup == nGroup; });
    if (group == m_Groups.end()) {
        TaskGroup added;
        added.strTitle = LoadModuleString(GetTaskGroupTitleId(nGroup));
        added.nGroup = nGroup;
        group = m_Groups.insert(m_Groups.end(), added);
    }
    // Only the same group is searched. A group made just above has no tasks and passes, so this
    // exit leaves no empty group behind.
    if (std::any_of(group->tasks.begin(), group->tasks.end(), [&](const TaskRecord& t) { return t.nView == nView; }))
        return E_FAIL;

    TaskRecord task;
    task.strName = LoadModuleString(pRow->nTaskTextId);
    task.strShortName = task.strName;
    task.nView = nView;
    task.nCommandId = pRow->nTaskTextId;
    // The view number also serves as the icon index, so the icon list must follow the view
    // numbers.
    task.nIcon = nView;
    if (pRow->pPageClass != nullptr) {
        CString line;
        line.Format("adding view %d ", nView);
        KorOutputDebugText(line);
        // Called before the record is copied into the group, so that the copy holds the index. A
        // result of -1 does not stop the task from being added.
        task.nPageIndex = createPage(pRow->pPageClass);
        KorOutputDebugText("done");
    }
    group->tasks.push_back(task);
    return 0;
}

bool TaskPaneModel::RemoveView(int nGroup, int nView)
{
    auto group = std::find_if(m_Groups.begin(), m_Groups.end(), [&](const TaskGroup& g) { return g.nGroup == nGroup; });
    if (group == m_Groups.end())
        return false;
    auto task = std::find_if(group->tasks.begin(), group->tasks.end(),
                             [&](const TaskRecord& t) { return t.nView == nView; });
    if (task == group->tasks.end())
        return false;
    group->tasks.erase(task);
    // No group stays without tasks.
    if (group->tasks.empty())
        m_Groups.erase(group);
    return true;
}

TaskRecord* TaskPaneModel::FindTask(int nView, int* pGroupHandle, int* pTaskHandle)
{
    for (TaskGroup& group : m_Groups) {
        for (TaskRecord& task : group.tasks) {
            if (task.nView != nView)
                continue;
            if (pGroupHandle != nullptr)
                *pGroupHandle = group.nGroupHandle;
            if (pTaskHandle != nullptr)
                *pTaskHandle = task.nTaskHandle;
            // Points into the group's vector: adding or removing views can make it invalid, so it
            // should not be kept.
            return &task;
        }
    }
    return nullptr;
}

void TaskPaneModel::Rebuild(const TaskPaneSink& sink)
{
    for (TaskGroup& group : m_Groups) {
        // Old handles are dropped first, so a group or task that is now hidden ends with -1 and
        // not with a stale handle.
        group.nGroupHandle = -1;
        for (TaskRecord& task : group.tasks)
            task.nTaskHandle = -1;
        // Tested before addGroup, so that a group with all its tasks hidden does not appear as an
        // empty heading.
        bool anyShown = std::any_of(group.tasks.begin(), group.tasks.end(),
                                    [&](const TaskRecord& t) { return !sink.isHidden(t.nView); });
        if (!anyShown)
            continue;
        group.nGroupHandle = sink.addGroup(group);
        for (TaskRecord& task : group.tasks) {
            if (!sink.isHidden(task.nView))
                task.nTaskHandle = sink.addTask(group.nGroupHandle, task);
        }
    }
}

int TaskPaneModel::GetViewCount() const
{
    int count = 0;
    for (const TaskGroup& group : m_Groups)
        count += static_cast<int>(group.tasks.size());
    return count;
}

int TaskPaneModel::GetViewAt(int n) const
{
    for (const TaskGroup& group : m_Groups) {
        // With groups of 3 and 2 tasks, n = 4 fails here, becomes 1 and picks the second task of
        // the second group. A negative n passes this test and is caught in the next line.
        if (n < static_cast<int>(group.tasks.size()))
            return n >= 0 ? group.tasks[n].nView : -1;
        n -= static_cast<int>(group.tasks.size());
    }
    return -1;
}
