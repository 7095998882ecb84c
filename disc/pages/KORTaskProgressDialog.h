// The dialog in which a disc operation (recording or erasing) runs: it is
// also the task manager that runs it, shows the overall and current-task
// progress, the drive's transfer rate, the report log, the start and the
// remaining time, keeps the screen saver off while open and turns Cancel
// into Close when the operation ends.
#pragma once

#include <afxwin.h>

#include <CutlaneTasks.h>
#include <KORChartWnd.h>
#include <KORDialogHeader.h>
#include <KORLabel.h>
#include <KORLogListCtrl.h>
#include <KORResizeableDialog.h>
#include <KORSkinButton.h>
#include <KORTextProgressCtrl.h>

// Posted by a modeless dialog to its owner when it is to be closed; the owner destroys it.
#define WM_KOR_TASKDLG_FINISHED (WM_USER + 105)

// The dialog template.
#define IDD_KOR_TASK_PROGRESS 28023

class CKORTaskProgressDialog : public CKORResizeableDialog, public Cutlane::CutlaneTaskManager
{
public:
    explicit CKORTaskProgressDialog(CWnd* pOwner);
    ~CKORTaskProgressDialog() override;

    void SetTitle(LPCSTR lpszTitle);

    bool m_bModal = true;
    bool m_bRateInSpeedUnits = true;
    bool m_bHideCurrentTask = false;
    bool m_bNoHeader = false;
    bool m_bHideChart = false;
    COLORREF m_crChartGrid = 0x82FE9A;
};
