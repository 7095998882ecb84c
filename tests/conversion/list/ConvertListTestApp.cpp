/*
 * Builds the profile key's name from the process id and tick count, which keeps simultaneous runs
 * apart; the destructor needs the same name to delete the key.
 */
#include "ConvertListTestApp.h"

#include <shlwapi.h>

CConvertListTestApp::CConvertListTestApp() : CWinApp("Bravik Conversion List Test")
{
    m_strCompany.Format("BravikConvertListTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

CConvertListTestApp::~CConvertListTestApp()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

int CConvertListTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    m_messages.push_back({lpszPrompt, nType});
    return IDOK;
}
