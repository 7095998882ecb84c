// The framework's start-up: CKORWinAppBase::InitApplication and its command line.
#include "KORWinAppBase.h"

#include "KORFileTool.h"
#include "KORFontTool.h"
#include "KORVersionResource.h"
#include "KorAppHelpers.h"
#include "KorHandOverQueue.h"
#include "KorHandle.h"
#include "KorProfileKeys.h"
#include "KorProcessPath.h"
#include "KorRegistry.h"
#include "KorSharedMem.h"
#include "KorSplashWnd.h"
#include "KorTrace.h"
#include "KorUxTheme.h"
#include "KorWindowsVersion.h"

#include <afxdisp.h>
#include <commctrl.h>
#include <stdlib.h>
#include <utility>
#include <vector>

namespace {

// A second start's argument that the full queue refused.
const UINT IDS_KOR_HAND_OVER_REFUSED = 30333;

// Set by the main thread at the end of the first successful start-up; later
// calls skip the one-time steps.
bool g_initialised = false;
// Registered by the main thread during the first start-up.
UINT g_activationMessage = 0;
// Added by the main thread's single-instance rule; each is held, owned,
// until the process ends.
std::vector<KorHandle> g_singleInstanceMutexes;

// Without a backslash ReverseFind gives -1, so Mid(0) returns the whole path. "C:\Apps\Demo.exe"
// gives "Demo.exe", and a path that ends in a backslash gives an empty string.
CString FileNameWithExtension(const CString& path)
{
    return path.Mid(path.ReverseFind('\\') + 1);
}

bool ContainsStartView(const CDWordArray& views, int view)
{
    for (INT_PTR i = 0; i < views.GetSize(); ++i) {
        if (static_cast<int>(views[i]) == view)
            return true;
    }
    return false;
}

}  // namespace

// Returns 0 until the first start-up has registered the message; the message filter then takes no
// message for an activation.
UINT KorGetActivationMessage()
{
    return g_activationMessage;
}

// Returns FALSE also when the name exists already. CreateMutexA hands out a valid handle in that
// case, so the last error alone tells the two apart and must be read before another API call
// changes it.
BOOL KorCreateSingleInstanceMutex(LPCSTR lpszName)
{
    KorHandle mutex(CreateMutexA(nullptr, TRUE, lpszName));
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return FALSE;
    g_singleInstanceMutexes.push_back(std::move(mutex));
    return TRUE;
}

// FALSE ends the start. The steps build on each other: the command line feeds the single-instance
// rule, the registry names feed the profile strings, and the splash setting is read through those
// strings. A repeated call skips the one-time steps but takes the names and starts the splash
// check again.
BOOL CKORWinAppBase::InitApplication()
{
    if (g_initialised) {
        KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): enter(is init)\n");
    } else {
        InitCommonControls();
        if (!AfxIsDLL())
            KorSetThreadName("Primary");
        if (!AfxOleInit()) {
            AfxMessageBox(LoadModuleString(30219), MB_OK);
            return FALSE;
        }
        if (m_bFixThemedTabs)
            KorPatchTabControlClass();
        m_strExePath = KorGetCurrentProcessPath();

        // The identifier is the file name without its folder. RegisterWindowMessageA gives the
        // same number for the same string throughout a session, so a second start of "Demo.exe"
        // gets the number the running one listens for, even from another folder.
        CString identifier = FileNameWithExtension(m_strExePath);
        if (identifier.IsEmpty())
            identifier = KorGetProductID();
        KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): Activation message identifier = (%s)\n",
                 static_cast<LPCSTR>(identifier));
        g_activationMessage = RegisterWindowMessageA(identifier + "_activation_message");

        if (!m_bExternalTraceSink && g_KorTraceDumpContext.m_pFile == nullptr)
            g_KorTraceDumpContext.m_pFile = new CFileTrace;
        KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): ExePath = (%s)\n",
                 static_cast<LPCSTR>(m_strExePath));
        KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): enter(not init)\n");
        // Must come before RunSingleInstanceRule, which needs the start view and the embedded and
        // automated flags, and whose broadcast without a queue relies on argument 1 being in the
        // shared block already.
        if (!AfxIsDLL())
            ParseCommandLine();
        // Before the single-instance mutex: what a start queues meanwhile stays for this instance.
        m_pHandOverQueue = std::make_unique<CKorHandOverQueue>(CKorHandOverQueue::NameOfProgram(m_strExePath));
    }

    if (!RunSingleInstanceRule())
        return FALSE;
    // Only this instance runs, so there is nothing to close. Argument 1 is
    // compared whole: a file whose name contains "close" is opened as usual.
    if (KorGetSharedArgument(1).CompareNoCase("close") == 0)
        return FALSE;
    if (!TakeRegistryNames())
        return FALSE;
    if (!g_initialised)
        RunOnceSteps();

    // CWinApp releases both strings with free, so they must come from _strdup. Freeing the old
    // ones first keeps a repeated start-up from leaking them. GetProfileInt builds its registry
    // path from them, so they have to be set before StartSplash.
    free(const_cast<char*>(m_pszRegistryKey));
    m_pszRegistryKey = _strdup(m_strRegCompany);
    free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = _strdup(m_strRegProduct);
    KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): RegKey:'%s' Profile:'%s'\n", m_pszRegistryKey,
             m_pszProfileName);

    StartSplash();

    if (!g_initialised)
        KorTraceLoadSettings();

    // The device search (it loads the disc library) and the device window
    // wait until the main window is up: neither need hold it up.
    m_bDeviceSearchPending = m_bFindDevices && m_bUseDiscDevices;
    m_bDeviceWatchPending = m_DeviceChangeHandler.m_hWnd == nullptr;
    if (m_bUseDiscDevices)
        m_DeviceChangeHandler.AddObserver(&Cutlane::g_Devices);

    // Set only after each step that can refuse the start, so a call after a failed one runs the
    // one-time steps again.
    g_initialised = true;
    KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): exit\n");
    return TRUE;
}

// Returns TRUE if this process may go on. With both message ids set, it waits for the other
// instance to end; otherwise, if m_bSingleInstance is set, it hands its argument to the running
// instance and gives up.
BOOL CKORWinAppBase::RunSingleInstanceRule()
{
    // A repeated start-up of this process holds the mutex already.
    if (!g_singleInstanceMutexes.empty())
        return TRUE;
    if (m_nAlreadyRunningMsgId != 0 && m_nAppTitleId != 0) {
        CString name = BuildInstanceObjectName(" is running");
        // Five attempts with a second after each: an instance that is just closing has about five
        // seconds to release the name before the message appears and the start ends.
        for (int attempt = 1; !KorCreateSingleInstanceMutex(name); ++attempt) {
            Sleep(1000);
            if (attempt == 5) {
                CString message;
                AfxFormatString1(message, m_nAlreadyRunningMsgId, LoadModuleString(m_nAppTitleId));
                KorTrace(KORTRACE_ALL, "%s", static_cast<LPCSTR>(message));
                // A start by OLE automation or embedding may have no user to close a box, so there
                // the text goes to the trace only.
                if (!m_cmdInfo.m_bRunEmbedded && !m_cmdInfo.m_bRunAutomated)
                    AfxMessageBox(message, MB_OK);
                return FALSE;
            }
        }
        return TRUE;
    }
    if (g_activationMessage == 0 || !m_bSingleInstance)
        return TRUE;
    CString name = BuildInstanceObjectName(" is running");
    // Asked before the mutex is taken, so a start refused here neither holds the name nor disturbs
    // the running instance. AcceptStartView is called only for a view that is not in the list.
    if (!m_arrStartViews.IsEmpty() && !ContainsStartView(m_arrStartViews, m_nStartView) && !AcceptStartView())
        return FALSE;
    if (!KorCreateSingleInstanceMutex(name)) {
        HandOverToRunningInstance();
        return FALSE;
    }
    return TRUE;
}

// The wParam tells the receiver where to look: 0 means the shared block, KOR_ACTIVATION_QUEUED the
// queue. The argument is pushed before the broadcast, so it is there when the message arrives. A
// start without arguments pushes an empty string, which only restores the running main window.
void CKORWinAppBase::HandOverToRunningInstance()
{
    // Without the queue the running instance reads argument 1 from the shared command block.
    if (m_pHandOverQueue == nullptr || !m_pHandOverQueue->IsOpen()) {
        PostMessageA(HWND_BROADCAST, g_activationMessage, 0, 0);
        return;
    }
    const CString argument = __argc > 1 ? __argv[1] : "";
    if (m_pHandOverQueue->Push(argument)) {
        PostMessageA(HWND_BROADCAST, g_activationMessage, KOR_ACTIVATION_QUEUED, 0);
        return;
    }
    CString message;
    AfxFormatString2(message, IDS_KOR_HAND_OVER_REFUSED, LoadModuleString(m_nAppTitleId), argument);
    KorTrace(KORTRACE_ALL, "%s\n", static_cast<LPCSTR>(message));
    if (!m_cmdInfo.m_bRunEmbedded && !m_cmdInfo.m_bRunAutomated)
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

// Tries the sources in order: string resources replace the preset names unless they are empty, and
// the version resource is read only if a name is still missing. FALSE means that one is missing
// even then.
BOOL CKORWinAppBase::TakeRegistryNames()
{
    if (m_nRegCompanyId != 0) {
        CString company = LoadModuleString(m_nRegCompanyId);
        if (!company.IsEmpty())
            m_strRegCompany = company;
    }
    if (m_nRegProductId != 0) {
        CString product = LoadModuleString(m_nRegProductId);
        if (!product.IsEmpty())
            m_strRegProduct = product;
    }
    if (m_strRegCompany.IsEmpty() || m_strRegProduct.IsEmpty()) {
        KorTrace(KORTRACE_STARTUP,
                 "CKORWinAppBase::InitApplication(): registry path not init ('%s' '%s'). Try to get them from "
                 "VersionInfo...\n",
                 static_cast<LPCSTR>(m_strRegCompany), static_cast<LPCSTR>(m_strRegProduct));
        CKORVersionResource version;
        version.LoadOwnModule();
        // Both names are taken from the version resource or neither, so that a pair never mixes
        // two sources here.
        if (!version.GetCompanyName().IsEmpty() && !version.GetInternalName().IsEmpty()) {
            m_strRegCompany = version.GetCompanyName();
            m_strRegProduct = version.GetInternalName();
        }
        m_strRegCompany.Replace(" GmbH", "");
    }
    if (m_strRegCompany.IsEmpty() || m_strRegProduct.IsEmpty()) {
        KorTrace(KORTRACE_STARTUP, "CKORWinAppBase::InitApplication(): registry path not init ('%s' '%s')\n",
                 static_cast<LPCSTR>(m_strRegCompany), static_cast<LPCSTR>(m_strRegProduct));
        return FALSE;
    }
    return TRUE;
}

void CKORWinAppBase::RunOnceSteps()
{
    KorSetProductRoot(m_strRegCompany, m_strRegProduct);

    DWORD userMode = 0;
    // Must stay before the folder probe below: a program folder that cannot be written sets
    // m_bRestrictedUser again, whatever the user mode says.
    if (SUCCEEDED(KorRegGetUserMode(&userMode)) && userMode != 0)
        m_bRestrictedUser = FALSE;
    KorProbeHklmWrite();

    // Creating a subfolder shows whether the program folder can be written. RemoveDirectoryA
    // deletes empty folders only, so an existing "init" with files in it survives the probe.
    CString initFolder = GetExeFolder() + "init";
    if (CKORFileTool::CreateFolderPath(initFolder)) {
        m_bProgramFolderWritable = TRUE;
        RemoveDirectoryA(initFolder);
    } else {
        m_bProgramFolderWritable = FALSE;
        m_bRestrictedUser = TRUE;
    }

    CKORFontTool(m_DefaultFont, m_bDefaultFontLoaded).LoadDefaultFont();
}

void CKORWinAppBase::StartSplash()
{
    // Without a splash the bitmap id is set to 0. If a splash thread exists already, from an
    // earlier start-up, its id is kept and no second thread is started.
    if (m_nSplashBitmapId == 0 || GetProfileInt(kKorSettingsSection, kKorSplashKey, 1) == 0 ||
        !m_cmdInfo.m_bShowSplash || m_pSplashThread != nullptr) {
        if (m_pSplashThread == nullptr)
            m_nSplashBitmapId = 0;
        return;
    }
    // Created suspended so that the window class, the delete flag and m_pSplashThread are all set
    // before the thread runs its first instruction.
    auto* pThread = static_cast<CSplashThread*>(
        AfxBeginThread(RUNTIME_CLASS(CSplashThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (pThread == nullptr) {
        m_nSplashBitmapId = 0;
        return;
    }
    pThread->m_pWndClass = RUNTIME_CLASS(CKORSplashWnd);
    // The thread object outlives its thread, so m_pSplashThread stays valid after the splash has
    // ended; whoever holds the pointer has to delete the object.
    pThread->m_bAutoDelete = FALSE;
    m_pSplashThread = pThread;
    pThread->ResumeThread();
}

void CKORWinAppBase::StartPendingDeviceSearch()
{
    if (!m_bDeviceSearchPending)
        return;
    // Cleared before the work, so further calls do nothing until another InitApplication sets it,
    // even if adding the task fails.
    m_bDeviceSearchPending = false;
    Cutlane::SetSpeedProbing(m_bProbeWriteSpeeds != FALSE, m_bProbeReadSpeeds != FALSE);
    // A repeated start-up runs the search task it added the first time again.
    if (m_FindDevicesManager.GetTaskCount() == 0) {
        HRESULT hr = m_FindDevicesManager.AddTask(new Cutlane::TaskFindDevices(&Cutlane::g_Devices), 100, "", "");
        if (FAILED(hr)) {
            TraceHResult(".\\KORWinAppBase", 420, hr);
            return;
        }
    }
    TraceHResult(".\\KORWinAppBase", 427, m_FindDevicesManager.Start());
}

// Lets MFC parse first, then goes through the raw arguments for the shared block, the start view
// and the registration switches. The splash is switched off last, when those switches are known.
void CKORWinAppBase::ParseCommandLine()
{
    CWinApp::ParseCommandLine(m_cmdInfo);
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    if (block != nullptr)
        memset(block->arguments, 0, sizeof(block->arguments));

    for (int i = 0; i < __argc; ++i) {
        const char* arg = __argv[i];
        // The shared block takes the program path and the first four arguments; lstrcpynA cuts
        // longer text to the field and still ends it with a zero.
        if (block != nullptr && i < 5)
            lstrcpynA(block->arguments[i], arg, sizeof(block->arguments[i]));
        KorTrace(KORTRACE_STARTUP, "cmdline para(%d) = %s\n", i, arg);
        if (i == 0)
            continue;
        if (!m_arrStartViews.IsEmpty()) {
            // The first argument clears the preset view, and the -1 then lets the first valid
            // switch win: "/f3 /f5" leaves 3. Without arguments the preset stays.
            if (i == 1)
                m_nStartView = -1;
            if (m_nStartView == -1 && lstrlenA(arg) >= 3 && arg[0] == '/' && arg[1] == 'f') {
                int view = atoi(arg + 2);
                if (view >= 0) {
                    m_nStartView = view;
                    m_strStartViewArg = arg;
                }
            }
        }
        if (arg[0] == '-' || arg[0] == '/') {
            if (_stricmp(arg + 1, "RegServer") == 0)
                m_cmdInfo.m_bRegServer = TRUE;
            else if (_stricmp(arg + 1, "Unregserver") == 0)
                m_cmdInfo.m_bUnregServer = TRUE;
        }
    }

    if (m_cmdInfo.m_bRegServer || m_cmdInfo.m_bUnregServer)
        m_cmdInfo.m_bShowSplash = FALSE;
    if (KorIsWindowsNT() && GetSystemMetrics(SM_REMOTESESSION) != 0) {
        KorTrace(KORTRACE_STARTUP, "Running in a Terminal Services remote client session\n");
        m_cmdInfo.m_bShowSplash = FALSE;
    }
    if (m_bDebuggerPresent) {
        KorTrace(KORTRACE_STARTUP, "Running under debugger control\n");
        m_cmdInfo.m_bShowSplash = FALSE;
    }
}
