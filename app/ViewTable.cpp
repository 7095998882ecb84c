#include "ViewTable.h"

#include "AboutForm.h"
#include "GeneralSettingsForm.h"
#include "ManageViewsForm.h"
#include "UpdateForm.h"

#include <AudioVideoConvertForm.h>
#include <CaptureForm.h>
#include <ConvertDVD/ConvertDvdForm2.h>
#include <IRadioForm.h>

namespace {

// The editor (2), audio conversion (4), disc recording (6) and erase (10)
// pages have no task text: the task pane never creates them, so their rows
// name no class here.
const ViewTableRow kViews[VIEW_COUNT] = {
    {2498, TASK_GROUP_MAIN, RUNTIME_CLASS(CIRadioForm), "HideIRadio"},
    {2070, TASK_GROUP_MAIN, RUNTIME_CLASS(CCaptureForm), "HideCapture"},
    {0, -1, nullptr, "HideEdit"},
    {32848, TASK_GROUP_MAIN, RUNTIME_CLASS(CAudioVideoConvertForm), "HideCopyCD"},
    {0, -1, nullptr, "HideConvert"},
    {0, -1, nullptr, "HideDummy"},
    {0, -1, nullptr, "HideRecord"},
    {0, -1, nullptr, "HideCustomURL"},
    {0, -1, nullptr, "HidePlayer"},
    {0, -1, nullptr, "HideGlobalSearch"},
    {0, -1, nullptr, "HideEraseRW"},
    {0, -1, nullptr, "HideTessvane"},
    {2077, TASK_GROUP_MAIN, RUNTIME_CLASS(CConvertDvdForm2), "HideProfiles"},
    {2076, TASK_GROUP_SETTINGS, RUNTIME_CLASS(CGeneralSettingsForm), "HideGeneral"},
    {2078, TASK_GROUP_SETTINGS, RUNTIME_CLASS(CManageViewsForm), "HideView"},
    {2079, TASK_GROUP_HELP, nullptr, "HideHelp"},
    {2080, TASK_GROUP_HELP, RUNTIME_CLASS(CUpdateForm), "HideUpdate"},
    // 17 and 18 stand for no view.
    {0, -1, nullptr, ""},
    {0, -1, nullptr, ""},
    {2083, TASK_GROUP_HELP, RUNTIME_CLASS(CAboutForm), "HideAbout"},
    {0, -1, nullptr, "HideStartWMP"},
    {0, -1, nullptr, "HideStartITunes"},
};

const UINT kGroupTitles[TASK_GROUP_COUNT] = {2006, 2009, 2011, 2015};

}  // namespace

const OfferedView g_OfferedViews[9] = {
    {TASK_GROUP_MAIN, VIEW_CONVERT},          {TASK_GROUP_MAIN, VIEW_EXTRACT},
    {TASK_GROUP_MAIN, VIEW_CAPTURE},          {TASK_GROUP_MAIN, VIEW_RADIO},
    {TASK_GROUP_SETTINGS, VIEW_GENERAL_SETTINGS}, {TASK_GROUP_SETTINGS, VIEW_MANAGE_VIEWS},
    {TASK_GROUP_HELP, VIEW_HELP},             {TASK_GROUP_HELP, VIEW_UPDATE},
    {TASK_GROUP_HELP, VIEW_ABOUT},
};

const ViewTableRow* GetViewRow(int nView)
{
    return nView >= 0 && nView < VIEW_COUNT ? &kViews[nView] : nullptr;
}

UINT GetTaskGroupTitleId(int nGroup)
{
    return nGroup >= 0 && nGroup < TASK_GROUP_COUNT ? kGroupTitles[nGroup] : 0;
}
