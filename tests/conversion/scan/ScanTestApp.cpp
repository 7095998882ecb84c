/*
 * Process id and tick count keep the registry keys of parallel runs apart; the destructor deletes
 * by the same name, so m_strCompany must not change.
 */
#include "ScanTestApp.h"

#include <shlwapi.h>

ScanTestApp::ScanTestApp() : CWinApp("Bravik Disc Scan Test")
{
    m_strCompany.Format("BravikDiscScanTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

ScanTestApp::~ScanTestApp()
{
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

int ScanTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    messages.push_back({nIDPrompt, lpszPrompt, nType});
    return IDOK;
}
