// Resource ids of the application shell.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_TRAYMENU 163
#define IDP_BUTTON_SKIN 168
#define IDB_TASK_ICONS 201
#define IDB_SPLASH 214
#define IDI_RECORDING 218
#define IDI_RECORDING_2000 219
#define IDB_MAKER_LOGO 311
#define IDB_TASKPANE_BOTTOM 314
#define IDB_TASKPANE_BOTTOM_RECORDING 320

// The shell's pages and dialogs, each group with its templates, controls and texts.
#include "SettingsResource.h"
#include "UpdateResource.h"
#include "AboutResource.h"

// The header label of every page, and the pages' about and help commands.
#include "../../pagebase/WharfPageResource.h"

// Texts.
#define IDS_TASKGROUP_MAIN 2006
#define IDS_TASKGROUP_TOOLS 2009
#define IDS_TASKGROUP_SETTINGS 2011
#define IDS_TASKGROUP_HELP 2015
#define IDS_REG_PRODUCT 2027
#define IDS_REG_COMPANY 2028
#define IDS_FINISH_PROCESS_FIRST 2111
#define IDS_MAKER_LINK 2388
#define IDS_MAKER_CREDIT 2390
#define IDS_MPEG4_LICENCE_NOTICE 2391
#define IDS_NO_MP3_ENCODER_XP 2458
#define IDS_NO_MP3_ENCODER 2459
// The application title of the framework (MFC's AFX_IDS_APP_TITLE).
#define IDS_APP_TITLE 57344

// Task commands (the task texts).
#define ID_TASK_CONVERT_AUDIO 2071
#define ID_TASK_COPY_CD 2068
#define ID_TASK_RECORD_DISC 2067
#define ID_TASK_EDIT_AUDIO 2069
#define ID_TASK_CAPTURE 2070
#define ID_TASK_INTERNET_RADIO 2072
#define ID_TASK_PLAYER 2073
#define ID_TASK_ERASE_RW 2074
#define ID_TASK_LABEL_EDITOR 2075
#define ID_TASK_GENERAL 2076
#define ID_TASK_EXTRACT 2077
#define ID_TASK_VIEW 2078
#define ID_TASK_HELP 2079
#define ID_TASK_UPDATE 2080
#define ID_TASK_ABOUT 2083
#define ID_TASK_ONLINE_SEARCH 2084
#define ID_TASK_STATION_PORTAL 2276
#define ID_TASK_RADIO_PORTAL 2462
#define ID_TASK_RADIO_RECORDER 2498
#define ID_TASK_MEDIA_PLAYER 2501
#define ID_TASK_WAIT 2502
#define ID_TASK_CONVERT 32848

// The notification area's menu and click timer.
#define ID_TRAY_RESTORE 32800
#define ID_TRAY_HELP 32801
#define ID_TRAY_EXIT 32802
#define ID_TRAY_RECORD 32820
#define ID_TRAY_STOP_RECORDING 32821
#define ID_TRAY_CLICK_TIMER 32822

// The notification icon's callback message.
#define WM_TRAYNOTIFY 5001

// The toolbar images of the shell's menus, and the file list's toolbar with its commands.
#define IDR_FILES_TOOLBAR 164
#define IDR_MENU_IMAGES 205
#define ID_FILES_ADD 32813
#define ID_FILES_DELETE 32814
#define ID_FILES_MOVE_UP 32815
#define ID_FILES_MOVE_DOWN 32816
