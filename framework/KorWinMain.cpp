#include "KorWinMain.h"

#include "KorCrashReport.h"

#include <afxwin.h>

namespace {

DWORD g_winMainThreadId = 0;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;

// The exception frame of WinMain: only the thread that runs it is reported.
LONG WINAPI WinMainExceptionFilter(EXCEPTION_POINTERS* pExceptionInfo)
{
    if (GetCurrentThreadId() == g_winMainThreadId && KorCrashFilter(pExceptionInfo) == EXCEPTION_EXECUTE_HANDLER) {
        // The frame handles the exception: WinMain ends with 0, without
        // running anything more of the damaged program.
        TerminateProcess(GetCurrentProcess(), 0);
    }
    return g_previousFilter != nullptr ? g_previousFilter(pExceptionInfo) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int KorRunWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    g_winMainThreadId = GetCurrentThreadId();
    g_previousFilter = SetUnhandledExceptionFilter(WinMainExceptionFilter);

    int result = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pThread != nullptr && pApp != nullptr &&
        pApp->InitApplication()) {
        if (!pThread->InitInstance()) {
            if (pThread->m_pMainWnd != nullptr)
                pThread->m_pMainWnd->DestroyWindow();
            result = pThread->ExitInstance();
        } else {
            result = pThread->Run();
        }
    }
    AfxWinTerm();

    SetUnhandledExceptionFilter(g_previousFilter);
    return result;
}
