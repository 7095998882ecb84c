// The table of Bravik's 22 views: for each view number the task's text (0:
// never offered in the task pane), its group, the class of its page (none
// for a view without a page) and the profile value that hides its task.
#pragma once

#include <afx.h>

// The view numbers: the command line's /f, the profile values
// LastProjectType and StartWithProjectType and the pages use them.
enum : int {
    VIEW_RADIO = 0,
    VIEW_CAPTURE = 1,
    VIEW_EDIT = 2,
    VIEW_CONVERT = 3,
    VIEW_CONVERT_AUDIO = 4,
    VIEW_DUMMY = 5,
    VIEW_RECORD_DISC = 6,
    VIEW_CUSTOM_URL = 7,
    VIEW_PLAYER = 8,
    VIEW_GLOBAL_SEARCH = 9,
    VIEW_ERASE_RW = 10,
    VIEW_TESSVANE = 11,
    VIEW_EXTRACT = 12,
    VIEW_GENERAL_SETTINGS = 13,
    VIEW_MANAGE_VIEWS = 14,
    VIEW_HELP = 15,
    VIEW_UPDATE = 16,
    // 17 and 18 stand for no view.
    VIEW_NONE_17 = 17,
    VIEW_NONE_18 = 18,
    VIEW_ABOUT = 19,
    VIEW_START_WMP = 20,
    VIEW_START_ITUNES = 21,
    VIEW_COUNT = 22,
};

// Task groups.
enum : int {
    TASK_GROUP_MAIN = 0,
    TASK_GROUP_TOOLS = 1,
    TASK_GROUP_SETTINGS = 2,
    TASK_GROUP_HELP = 3,
    TASK_GROUP_COUNT = 4,
};

struct ViewTableRow
{
    UINT nTaskTextId;
    int nGroup;
    CRuntimeClass* pPageClass;
    LPCSTR lpszHideSetting;
};

// The row of a view number; null outside 0..21.
const ViewTableRow* GetViewRow(int nView);
// The text id of a group's title; 0 outside 0..3.
UINT GetTaskGroupTitleId(int nGroup);

// One entry of the order in which the task pane offers the views.
struct OfferedView
{
    int nGroup;
    int nView;
};
// Group 0: views 3, 12, 1, 0; group 2: 13, 14; group 3: 15, 16, 19.
extern const OfferedView g_OfferedViews[9];
