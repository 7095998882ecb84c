/*
 * Gives the dialog tests an application with a throwaway registry key, and helpers that reach
 * controls by their ID.
 */
#include "RadioDialogTestApp.h"

#include <afxdtctl.h>
#include <shlwapi.h>

CRadioDialogTestApp::CRadioDialogTestApp() : CWinApp("Bravik Radio Dialog Test")
{
    // Process id and tick count keep runs from sharing a key.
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
    // A default COleDateTime counts as valid, so it is marked invalid first and a failed read
    // cannot pass for a time.
    value.SetStatus(COleDateTime::invalid);
    CDataExchange dx(&dialog, TRUE);
    DDX_DateTimeCtrl(&dx, nID, value);
    return value;
}

void SetPickerTime(CWnd& dialog, int nID, const COleDateTime& value)
{
    // DDX takes a changeable reference, hence the copy.
    COleDateTime copy(value);
    CDataExchange dx(&dialog, FALSE);
    DDX_DateTimeCtrl(&dx, nID, copy);
}
