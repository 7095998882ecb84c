/*
 * Holds the view page's decisions as functions of their arguments and the view table: which views
 * are listed, which can open at start, and whether the controls differ from the stored state.
 */
#include "ManageViewsRules.h"

#include "ViewTable.h"

bool IsListedView(int nView, const ViewListConditions& conditions)
{
    const ViewTableRow* pRow = GetViewRow(nView);
    if (pRow == nullptr || pRow->nTaskTextId == 0 || nView == VIEW_MANAGE_VIEWS)
        return false;
    if (nView == VIEW_HELP && !conditions.bHelpFile)
        return false;
    if (nView == VIEW_UPDATE && conditions.bHideUpdates)
        return false;
    return nView != VIEW_TESSVANE || conditions.bLabelEditor;
}

std::vector<int> StartViewChoices(const std::vector<int>& paneViews)
{
    std::vector<int> choices{kLastViewChoice};
    for (int nView : paneViews) {
        // Both ends of the range from VIEW_HELP to VIEW_START_ITUNES are left out too.
        if (nView != VIEW_PLAYER && nView != VIEW_TESSVANE && (nView < VIEW_HELP || nView > VIEW_START_ITUNES))
            choices.push_back(nView);
    }
    return choices;
}

bool HasRowState(int nView)
{
    const ViewTableRow* pRow = GetViewRow(nView);
    return pRow != nullptr && pRow->nTaskTextId != 0 && nView != VIEW_MANAGE_VIEWS;
}

bool HasViewChanges(const std::vector<ViewRowState>& rows, const std::function<bool(int nView)>& isHidden,
                    std::optional<int> selectedChoice, int nSavedChoice)
{
    for (const ViewRowState& row : rows) {
        // A check value other than 0 or 1 ends the comparison with no change, even if the start
        // view differs.
        if (row.nCheck != 0 && row.nCheck != 1)
            return false;
        // Equal means different here: checked (true) but hidden (true), or unchecked (false) but
        // not hidden (false), is a change.
        if ((row.nCheck == 1) == isHidden(row.nView))
            return true;
    }
    return selectedChoice.has_value() && *selectedChoice != nSavedChoice;
}
