// The task pane's groups and tasks as data: which views were added to which
// group, the page each view got, and the handles the tasks pane gave them.
#pragma once

#include <afx.h>

#include <functional>
#include <vector>

struct TaskRecord
{
    CString strName;
    CString strShortName;
    int nView = -1;
    UINT nCommandId = 0;
    int nTaskHandle = -1;
    int nIcon = -1;
    // The splitter's index of the view's page; -1 without a page.
    int nPageIndex = -1;
};

struct TaskGroup
{
    CString strTitle;
    int nGroup = -1;
    int nGroupHandle = -1;
    std::vector<TaskRecord> tasks;
};

// What rebuilding the pane does with a tasks pane.
struct TaskPaneSink
{
    std::function<bool(int nView)> isHidden;
    // Adds a group; answers its handle.
    std::function<int(const TaskGroup& group)> addGroup;
    // Adds a task to the group of that handle; answers its handle.
    std::function<int(int nGroupHandle, const TaskRecord& task)> addTask;
};

class TaskPaneModel
{
public:
    // Creates a view's page from its class and answers the page index (-1 when it failed).
    using PageFactory = std::function<int(CRuntimeClass* pPageClass)>;

    // 1 when the view has no task text (nothing added), E_FAIL when the
    // group holds the view already, 0 when added (with its page when it has one).
    int AddView(int nGroup, int nView, const PageFactory& createPage);
    // Takes the view's task out of the group, and the group out when that
    // leaves it empty (a page the task got stays); false when the group does
    // not hold the view.
    bool RemoveView(int nGroup, int nView);
    // The view's task; the handles are written only when found.
    TaskRecord* FindTask(int nView, int* pGroupHandle = nullptr, int* pTaskHandle = nullptr);
    // Every group with a task that is not hidden, then its tasks that are not hidden.
    void Rebuild(const TaskPaneSink& sink);

    int GetViewCount() const;
    // The view of the n-th task over all groups in order; -1 past the end.
    int GetViewAt(int n) const;
    const std::vector<TaskGroup>& GetGroups() const { return m_Groups; }

private:
    std::vector<TaskGroup> m_Groups;
};
