// The rules of the view management page without its window: which views its
// list offers, the entries of its start-view drop-down, which views carry a
// hide setting of their own row, and whether the page holds changes.
#pragma once

#include <functional>
#include <optional>
#include <vector>

// The start-view value that opens the view shown last.
const int kLastViewChoice = -1;

// What decides whether a view of the task pane is listed.
struct ViewListConditions
{
    bool bHelpFile = false;
    bool bHideUpdates = false;
    // The label editor "Tessvane.exe" lies in the program folder.
    bool bLabelEditor = false;
};

// Not this page's own view, nor one without task text; Help only with a help
// file, Update only without HideUpdates, the label editor only when present.
bool IsListedView(int nView, const ViewListConditions& conditions);

// "<Last View>" (kLastViewChoice), then the views of the task pane in its
// order that can open at start (not 8, 11 nor 15 to 21).
std::vector<int> StartViewChoices(const std::vector<int>& paneViews);

// The views whose row states are loaded and saved: those with task text,
// except this page's own.
bool HasRowState(int nView);

// The StartWithProjectType setting of a start-view value and back.
inline int StartViewSetting(int nChoice)
{
    return nChoice + 1;
}
inline int StartViewChoice(int nSetting)
{
    return nSetting - 1;
}

struct ViewRowState
{
    // -1 when the row has no check box, else 0 or 1.
    int nCheck;
    int nView;
};

// A row whose check state disagrees with the view's hide setting is a
// change; a row without check box answers false at once. Otherwise the
// start view counts: no selection is no change.
bool HasViewChanges(const std::vector<ViewRowState>& rows, const std::function<bool(int nView)>& isHidden,
                    std::optional<int> selectedChoice, int nSavedChoice);
