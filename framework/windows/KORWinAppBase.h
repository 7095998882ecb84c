// The framework's application base: the one-time start-up, the command line
// with the shared command block, the single-instance rule with the hand-over
// of argument 1 to the running instance, the registry root, the trace, the
// device search and the device-change window, and the message filter.
#pragma once

#include <afxwin.h>

#include <deque>
#include <memory>

#include "CutlaneTasks.h"
#include "KORDeviceChangeHandler.h"
#include "KORSubclassWnd.h"
#include "KorAppContext.h"

class CKorHandOverQueue;
class CSplashThread;

// Sent to the main window after an argument of a second instance was opened.
#define WM_KOR_ACTIVATED (WM_USER + 150)
// wParam of the activation message of a start that queued its argument; 0
// names argument 1 of the shared command block.
const WPARAM KOR_ACTIVATION_QUEUED = 1;

class CKORWinAppBase : public CWinApp, public CKORSubclassWnd, public IKorAppContext
{
public:
    // The command line with the registration switches.
    class CCommandLineInfoEx : public CCommandLineInfo
    {
    public:
        BOOL m_bRegServer = FALSE;
        BOOL m_bUnregServer = FALSE;
    };

    CKORWinAppBase();
    // Closes a splash that still runs.
    ~CKORWinAppBase() override;

    // The framework's start-up; FALSE ends the program (another instance
    // runs, "close" was asked, or the start failed).
    BOOL InitApplication() override;
    // Drops every message while the filter is off; handles the activation
    // message of a second instance and F5 (a rescan of the drives).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int ExitInstance() override;
    // The first idle moment after the start creates the device-change window
    // and starts the device search, unless the application started it already.
    BOOL OnIdle(LONG lCount) override;
    // Shows nothing for an exception that left a window procedure.
    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override;

    // Argument 1 of a second instance; opens it as a document when the
    // application has documents.
    virtual void OnOpenArgument(LPCSTR lpszArgument);
    // Asked for a /f start view that is not a known one; FALSE refuses the start.
    virtual BOOL AcceptStartView();
    // Whether hand-overs can be acted on now: once the main window is up.
    // Whoever ends what made them wait calls ActOnPendingActivations.
    virtual bool IsReadyForHandOvers() const;

    // Parses the command line into m_cmdInfo and the shared command block.
    void ParseCommandLine();
    // The running instance's answer to the activation message of a second
    // start that handed its argument over in the shared command block.
    void OnActivation();
    // Acts, in their order, on the arguments handed over and not acted on
    // yet, while IsReadyForHandOvers holds; the others wait for the next call.
    void ActOnPendingActivations();
    // Answers the activation message; FALSE for any other message. Each
    // queued argument is acted on once, whatever copies of the broadcast
    // arrive; of the activations through the shared command block the first
    // of a burst acts. The main window calls it for a broadcast that a nested
    // message loop dispatched past the application's filter.
    BOOL HandleActivationMessage(UINT message, WPARAM wParam);
    // Restores or shows the main window and brings it to the front.
    void RestoreMainWindow();
    // Starts the device search that the start-up left for later, once; the
    // drive lists wait for a running search.
    void StartPendingDeviceSearch();
    // "Global\" (on NT 5 and later) + the product id in upper case + suffix,
    // or + the program's file name in lower case + the /f argument + suffix.
    CString BuildInstanceObjectName(LPCSTR lpszSuffix) const;
    // Closes the splash window when there is one (it was started with a bitmap).
    void CloseSplash();

    // The program's .chm or .pdf beside it, else the first such file in its folder.
    BOOL FindHelpFile(CString* pPath = nullptr) const;
    CString GetChmHelpPath() const;
    CString GetPdfHelpPath() const;
    CString GetRegistryKeyPath() const;
    CString GetProductName() const { return m_strRegProduct; }
    const CString& GetExePath() const { return m_strExePath; }
    static CString GetExeFolder();
    CString GetCompanyName() const override { return m_strRegCompany; }
    // The display name when set, else the product name.
    CString GetAppDataName() const override { return m_strDisplayName.IsEmpty() ? m_strRegProduct : m_strDisplayName; }
    bool IsRestrictedUser() const override { return m_bRestrictedUser != FALSE; }
    // A local machine that refuses the write test makes the user a restricted one.
    void OnMachineKeyProbed(bool writable) override
    {
        m_bMachineKeyWritable = writable;
        if (!writable)
            m_bRestrictedUser = TRUE;
    }
    CKorCurrentDialogs& CurrentDialogs() override { return m_CurrentDialogs; }

    CKORDeviceChangeHandler m_DeviceChangeHandler;
    Cutlane::CutlaneTaskManager m_FindDevicesManager;
    LOGFONT m_DefaultFont = {};
    bool m_bDefaultFontLoaded = false;
    BOOL m_bUseDiscDevices = TRUE;
    BOOL m_bProbeWriteSpeeds = TRUE;
    BOOL m_bProbeReadSpeeds = FALSE;
    BOOL m_bDebuggerPresent = FALSE;
    BOOL m_bFindDevices = TRUE;
    BOOL m_bFixThemedTabs = TRUE;
    BOOL m_bSubclassMainWnd = FALSE;
    BOOL m_bMessageFilterOn = TRUE;
    BOOL m_bRestrictedUser = TRUE;
    BOOL m_bMachineKeyWritable = FALSE;
    BOOL m_bProgramFolderWritable = FALSE;
    CCommandLineInfoEx m_cmdInfo;
    UINT m_nAppTitleId = 0xE000;
    BOOL m_bExternalTraceSink = FALSE;
    CString m_strExePath;
    // The window that is minimised and restored with the main window.
    CKorCurrentDialogs m_CurrentDialogs;
    UINT m_nRegCompanyId = 0;
    UINT m_nRegProductId = 0;
    UINT m_nAlreadyRunningMsgId = 0;
    bool m_bSingleInstance = false;
    UINT m_nSplashBitmapId = 0;
    bool m_bSplashVisible = true;
    bool m_bSplashTransparent = false;
    bool m_bSplashShadow = true;
    CDWordArray m_arrStartViews;
    int m_nStartView = -1;
    CString m_strStartViewArg;
    bool m_bMainWndSubclassed = false;
    CSplashThread* m_pSplashThread = nullptr;
    bool m_bDeviceWatchPending = false;
    bool m_bDeviceSearchPending = false;
    CString m_strRegCompany;
    CString m_strRegProduct;
    CString m_strDisplayName;
    // Argument 1 of the second starts, in their order, until acted on.
    std::deque<CString> m_PendingArguments;
    // The arguments that second starts queue for this instance; null before the start-up.
    std::unique_ptr<CKorHandOverQueue> m_pHandOverQueue;

protected:
    // The main window's messages once it is subclassed: size-move starts and
    // ends go to every view of the frame.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnHelp();

    DECLARE_MESSAGE_MAP()

private:
    // "close" closes the main window; another argument is opened.
    void ActOnArgument(const CString& argument);
    // Moves the queued arguments behind the pending ones.
    void TakeQueuedHandOvers();
    BOOL RunSingleInstanceRule();
    // Queues this start's argument 1 for the running instance and tells it;
    // a full queue refuses the hand-over with a message.
    void HandOverToRunningInstance();
    BOOL TakeRegistryNames();
    void RunOnceSteps();
    void StartSplash();
};

// The application object when it is a framework application, else null.
CKORWinAppBase* KorGetApp();
// The registered activation message (0 until InitApplication registered it).
UINT KorGetActivationMessage();
// Creates the single-instance mutex, owned; FALSE when it exists already or cannot be made.
BOOL KorCreateSingleInstanceMutex(LPCSTR lpszName);
