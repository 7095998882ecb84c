#include "RadioDialogTestApp.h"

#include <afxdtctl.h>
#include <shlwapi.h>

namespace {

const std::function<void(CDialog&)>* g_pDrive = nullptr;
CDialog* g_pDialog = nullptr;

VOID CALLBACK DriveDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(nullptr, idEvent);
    CDialog& dialog = *g_pDialog;
    (*g_pDrive)(dialog);
    if (::IsWindow(dialog.GetSafeHwnd()))
        dialog.PostMessage(WM_COMMAND, IDCANCEL);
}

}  // namespace

CRadioDialogTestApp::CRadioDialogTestApp() : CWinApp("Bravik Radio Dialog Test")
{
    m_strCompany.Format("BravikRadioDialogTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

CRadioDialogTestApp::~CRadioDialogTestApp()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

int CRadioDialogTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT, UINT)
{
    m_messages.push_back(lpszPrompt);
    return IDOK;
}

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& drive)
{
    g_pDrive = &drive;
    g_pDialog = &dialog;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, DriveDialog);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    return result;
}

void ClickButton(CWnd& dialog, int nID)
{
    dialog.GetDlgItem(nID)->SendMessage(BM_CLICK);
}

CString ItemText(CWnd& dialog, int nID)
{
    CString text;
    dialog.GetDlgItemText(nID, text);
    return text;
}

bool ItemEnabled(CWnd& dialog, int nID)
{
    return dialog.GetDlgItem(nID)->IsWindowEnabled() != FALSE;
}

COleDateTime PickerTime(CWnd& dialog, int nID)
{
    COleDateTime value;
    value.SetStatus(COleDateTime::invalid);
    CDataExchange dx(&dialog, TRUE);
    DDX_DateTimeCtrl(&dx, nID, value);
    return value;
}

void SetPickerTime(CWnd& dialog, int nID, const COleDateTime& value)
{
    COleDateTime copy(value);
    CDataExchange dx(&dialog, FALSE);
    DDX_DateTimeCtrl(&dx, nID, copy);
}
