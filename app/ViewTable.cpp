/*
 * Keeps the fixed data of the views and task groups and hands it out by number. GetViewRow uses
 * the view number directly as the index into kViews, so the rows must follow the VIEW_ values,
 * which is checked at compile time. The order in which the task pane offers views is kept apart
 * from this, in g_OfferedViews.
 */
#include "ViewTable.h"

#include "AboutForm.h"
#include "AppProfileKeys.h"
#include "GeneralSettingsForm.h"
#include "ManageViewsForm.h"
#include "UpdateForm.h"

#include <AudioVideoConvertForm.h>
#include <BlankDiscForm.h>
#include <CDBurnForm.h>
#include <CaptureForm.h>
#include <ConvertForm.h>
#include <ConvertDVD/ConvertDvdForm2.h>
#include <EditForm.h>
#include <IRadioForm.h>

namespace {

// The view number stands beside the row only for the check of the order; GetViewRow hands out just
// the row.
struct NamedRow
{
    int nView;
    ViewTableRow row;
};

// The editor, audio conversion, disc recording and erase pages have no task
// text: the task pane never creates them.
constexpr NamedRow kViews[VIEW_COUNT] = {
    {VIEW_RADIO, {2498, TASK_GROUP_MAIN, RUNTIME_CLASS(CIRadioForm), "HideIRadio"}},
    {VIEW_CAPTURE, {2070, TASK_GROUP_MAIN, RUNTIME_CLASS(CCaptureForm), "HideCapture"}},
    {VIEW_EDIT, {0, -1, RUNTIME_CLASS(CEditForm), "HideEdit"}},
    {VIEW_CONVERT, {32848, TASK_GROUP_MAIN, RUNTIME_CLASS(CAudioVideoConvertForm), "HideCopyCD"}},
    {VIEW_CONVERT_AUDIO, {0, -1, RUNTIME_CLASS(CConvertForm), "HideConvert"}},
    {VIEW_DUMMY, {0, -1, nullptr, "HideDummy"}},
    {VIEW_RECORD_DISC, {0, -1, RUNTIME_CLASS(CCDBurnForm), "HideRecord"}},
    {VIEW_CUSTOM_URL, {0, -1, nullptr, "HideCustomURL"}},
    {VIEW_PLAYER, {0, -1, nullptr, "HidePlayer"}},
    {VIEW_GLOBAL_SEARCH, {0, -1, nullptr, "HideGlobalSearch"}},
    {VIEW_ERASE_RW, {0, -1, RUNTIME_CLASS(CBlankDiscForm), "HideEraseRW"}},
    {VIEW_TESSVANE, {0, -1, nullptr, "HideTessvane"}},
    {VIEW_EXTRACT, {2077, TASK_GROUP_MAIN, RUNTIME_CLASS(CConvertDvdForm2), "HideProfiles"}},
    {VIEW_GENERAL_SETTINGS, {2076, TASK_GROUP_SETTINGS, RUNTIME_CLASS(CGeneralSettingsForm), "HideGeneral"}},
    {VIEW_MANAGE_VIEWS, {2078, TASK_GROUP_SETTINGS, RUNTIME_CLASS(CManageViewsForm), "HideView"}},
    {VIEW_HELP, {2079, TASK_GROUP_HELP, nullptr, "HideHelp"}},
    {VIEW_UPDATE, {2080, TASK_GROUP_HELP, RUNTIME_CLASS(CUpdateForm), kAppHideUpdateKey}},
    {VIEW_NONE_17, {0, -1, nullptr, ""}},
    {VIEW_NONE_18, {0, -1, nullptr, ""}},
    {VIEW_ABOUT, {2083, TASK_GROUP_HELP, RUNTIME_CLASS(CAboutForm), "HideAbout"}},
    {VIEW_START_WMP, {0, -1, nullptr, "HideStartWMP"}},
    {VIEW_START_ITUNES, {0, -1, nullptr, "HideStartITunes"}},
};

// Compares each row's number with its index. A forgotten row is caught too: the later rows move up
// and the last one is filled with zeros, so its nView is 0 instead of 21.
constexpr bool RowsInViewOrder()
{
    for (int i = 0; i < VIEW_COUNT; ++i) {
        if (kViews[i].nView != i)
            return false;
    }
    return true;
}
static_assert(RowsInViewOrder(), "row n of the view table is view n");

// Indexed by the TASK_GROUP_ values; the numbers are those of IDS_TASKGROUP_MAIN,
// IDS_TASKGROUP_TOOLS, IDS_TASKGROUP_SETTINGS and IDS_TASKGROUP_HELP.
const UINT kGroupTitles[TASK_GROUP_COUNT] = {2006, 2009, 2011, 2015};

}  // namespace

// The group repeats nGroup of the view's row in kViews, so moving a view to another group means
// changing both places.
const OfferedView g_OfferedViews[9] = {
    {TASK_GROUP_MAIN, VIEW_CONVERT},
    {TASK_GROUP_MAIN, VIEW_EXTRACT},
    {TASK_GROUP_MAIN, VIEW_CAPTURE},
    {TASK_GROUP_MAIN, VIEW_RADIO},
    {TASK_GROUP_SETTINGS, VIEW_GENERAL_SETTINGS},
    {TASK_GROUP_SETTINGS, VIEW_MANAGE_VIEWS},
    {TASK_GROUP_HELP, VIEW_HELP},
    {TASK_GROUP_HELP, VIEW_UPDATE},
    {TASK_GROUP_HELP, VIEW_ABOUT},
};

const ViewTableRow* GetViewRow(int nView)
{
    // The pointer leads into the constant table and is never to be freed. Views 17 and 18 have
    // rows as well, so a non-null result does not promise a page class or a task text.
    return nView >= 0 && nView < VIEW_COUNT ? &kViews[nView].row : nullptr;
}

UINT GetTaskGroupTitleId(int nGroup)
{
    return nGroup >= 0 && nGroup < TASK_GROUP_COUNT ? kGroupTitles[nGroup] : 0;
}
