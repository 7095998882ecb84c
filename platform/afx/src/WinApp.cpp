/*
 * Holds the current application object and the names derived from the module path. The constructor
 * publishes the object for AfxGetApp and makes it its thread's CWinThread. The names are _strdup
 * copies because the destructor passes them to free, so a replacement must be allocated the same
 * way.
 */
#include "ThreadState.h"

#include <algorithm>
#include <stdlib.h>
#include <vector>

namespace {

CWinApp* g_pApp = nullptr;

CString ModulePath(HINSTANCE hInstance)
{
    std::vector<char> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(hInstance, buf.data(), static_cast<DWORD>(buf.size()));
        // A full buffer means that the path was cut, so it is doubled for another try; a failure
        // returns 0 and gives an empty path.
        if (n < buf.size())
            return CString(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 2);
    }
}

int NameStart(const CString& path)
{
    return std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1;
}

// Where the extension of the last path element starts, or the length.
int ExtensionStart(const CString& path)
{
    int dot = path.ReverseFind('.');
    // The dot counts only within the last element: in C:\my.dir\tool it is at 5, before the name
    // at 10, so the length 14 is returned.
    return dot >= NameStart(path) ? dot : path.GetLength();
}

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszRegistryKey(nullptr), m_hInstance(AfxGetInstanceHandle())
{
    CString path = ModulePath(m_hInstance);
    int nameStart = NameStart(path);
    int extStart = ExtensionStart(path);
    CString title = path.Mid(nameStart, extStart - nameStart);

    m_pszExeName = _strdup(title);
    m_pszAppName = _strdup(lpszAppName != nullptr ? lpszAppName : static_cast<LPCSTR>(title));
    m_pszProfileName = _strdup(title + ".INI");
    m_pszHelpFilePath = _strdup(path.Left(extStart) + ".HLP");
    g_pApp = this;
    // The application is the CWinThread of the thread that builds it.
    AfxGetThreadState().pCurrentThread = this;
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    // A later application object may have taken over g_pApp, and its pointer must survive.
    if (g_pApp == this)
        g_pApp = nullptr;
    delete m_pDocManager;
    free(const_cast<char*>(m_pszAppName));
    free(const_cast<char*>(m_pszRegistryKey));
    free(const_cast<char*>(m_pszProfileName));
    free(const_cast<char*>(m_pszExeName));
    free(const_cast<char*>(m_pszHelpFilePath));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (int i = 1; i < __argc; ++i) {
        const char* pszParam = __argv[i];
        BOOL bFlag = FALSE;
        if (pszParam[0] == '-' || pszParam[0] == '/') {
            // One leading sign is stripped: "-x" is passed on as "x" with the flag set.
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, i + 1 == __argc);
    }
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

LPCSTR AFXAPI AfxGetAppName()
{
    return g_pApp != nullptr ? g_pApp->m_pszAppName : nullptr;
}
