/*
 * Starts the program and afterwards answers what the pages ask of the application. InitInstance
 * depends on its order: stored values and product values come first, then the update question and
 * the MP3 encoders, then the main frame, whose pages read those results. What must wait for the
 * running message loop is left to FinishStart. Files named on the command line or handed over
 * later meet in OpenFileInRadioView, which queues them while a page is being made.
 */
#include "TonwharfApp.h"

#include "AppProfileKeys.h"
#include "MainFrame.h"
#include "Mp3EncoderSetup.h"
#include "TasksPaneView.h"
#include "TonwharfColourScheme.h"
#include "TonwharfDoc.h"
#include "TrayIcon.h"
#include "UpdateStart.h"
#include "ViewTable.h"
#include "res/BravikResource.h"

#include <DiscProfileKeys.h>
#include <IRadioForm.h>
#include <RadioBandwidth.h>
#include <StationList.h>

#include <KORVersionResource.h>
#include <KORVisualManager.h>
#include <KorAppHelpers.h>
#include <KorMessageBoxType.h>
#include <KorProgramIcons.h>
#include <KorRegistry.h>
#include <KorSplashWnd.h>
#include <KorTrace.h>
#include <KorWindowsVersion.h>

#include <commctrl.h>

namespace {

const UINT kRegisteredMessages[] = {IDS_NO_MP3_ENCODER_XP, IDS_NO_MP3_ENCODER};
// The remembered-answer bit that has the answer stored at exit.
const UINT kStoreAtExit = 0x20000000;
// OK, exclamation, "do not tell me again", stored at exit.
const UINT kRememberedStyle = kStoreAtExit | KOR_MB_TELL_CHECKBOX | MB_ICONEXCLAMATION | MB_OK;
// The box type 0x22000030 is 0x20000000 for storing at exit, 0x02000000 for the check box, 0x30
// for the exclamation icon and 0 for OK.
static_assert(kRememberedStyle == 0x22000030, "the remembered-answer box type");
// The main frame: a pop-up with the overlapped window's caption, menu, frame and boxes.
const DWORD kMainFrameStyle = WS_POPUP | WS_OVERLAPPEDWINDOW;
static_assert(kMainFrameStyle == 0x80CF0000, "the main frame's style");

Mp3EncoderFolders EncoderFolders()
{
    // Without an application object the registry key path stays empty.
    CKORWinAppBase* pApp = KorGetApp();
    return {GetSystemFolderPath(), GetExeFolder(), pApp != nullptr ? pApp->GetRegistryKeyPath() : CString()};
}

}  // namespace

BEGIN_MESSAGE_MAP(CTonwharfApp, CKORWinApp)
    ON_COMMAND(ID_HELP, &CTonwharfApp::OnHelp)
END_MESSAGE_MAP()

CTonwharfApp::CTonwharfApp()
{
    // The third entry is empty here, while EncoderFolders passes the registry key path: the
    // company and product ids are assigned only below.
    m_bLameEncoder = IsMp3EncoderPresent({GetSystemFolderPath(), GetExeFolder(), CString()});

    m_nRegCompanyId = IDS_REG_COMPANY;
    m_nRegProductId = IDS_REG_PRODUCT;
    m_bSingleInstance = true;
    m_nSplashBitmapId = IDB_SPLASH;
    m_bSplashVisible = false;
    m_bSplashTransparent = false;
    m_bSplashShadow = false;
}

CTonwharfApp::~CTonwharfApp()
{
    m_AcmCodec.Release();
}

CTonwharfApp* TonwharfGetApp()
{
    return static_cast<CTonwharfApp*>(AfxGetApp());
}

BOOL CTonwharfApp::InitInstance()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
    InitCommonControlsEx(&controls);
    // The qualified name calls MFC's own version directly and passes over any that CKORWinApp has.
    CWinApp::InitInstance();

    m_hAppIcon = CKorProgramIcons::GetResourceIcon(IDR_MAINFRAME);
    // A negative result means that Ctrl is held down at the start. The trace settings are then
    // changed for this run and also written through KorTraceWriteSetting.
    if (GetAsyncKeyState(VK_CONTROL) < 0) {
        g_KorTraceSettings.mode = 11;
        g_KorTraceSettings.flag = 33;
        KorTraceWriteSetting("TraceMode", 11);
        KorTraceWriteSetting("TraceFlag", 33);
    }
    // Registered before WarnWithoutMp3Encoder can show either message with its remembered answer.
    for (UINT nMessage : kRegisteredMessages)
        RegisterRememberedAnswer(static_cast<int>(nMessage));

    m_strAppTitle = LoadModuleString(IDS_APP_TITLE);
    m_strDisplayName = m_strAppTitle;
    m_bUpdateCheck = static_cast<int>(GetProfileInt(kKorSettingsSection, kAppUpdateCheckKey, 0));

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTonwharfDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTasksPaneView)));

    ApplyColourScheme();
    // Must come before AskForUpdates, which uses the m_bHideUpdates read here.
    ReadProductValues();
    WriteProfileInt(kKorSettingsSection, kKorMin2TrayKey, 1);
    AskForUpdates();
    // CreateMainFrame has not run yet, so the owner window is null unless something else has set
    // m_pMainWnd.
    ProvisionMp3Encoder(EncoderFolders(), m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr);

    // Shown only now, after the update question and the encoder setup. The splash belongs to a
    // thread of its own, so the thread, its window object and the window itself are each checked
    // first.
    if (m_pSplashThread != nullptr && m_pSplashThread->m_pSplashWnd != nullptr &&
        ::IsWindow(m_pSplashThread->m_pSplashWnd->m_hWnd))
        ::ShowWindow(m_pSplashThread->m_pSplashWnd->m_hWnd, SW_SHOW);

    EnableShellOpen();
    CString panesKey;
    panesKey.Format(kKorSplitterPanesKeyFormat, 0);
    // Written at every start before the main frame is made, so a value left under this key by an
    // earlier run is replaced.
    WriteProfileString(kKorSplitterSection, panesKey, "-1 204 -1 584");
    ReadSettings();
    // Before the main window makes its start page: the pages read the encoders once, when they are made.
    m_bAcmMp3Codec = m_AcmCodec.Register("l3Codecp.acm");

    if (!CreateMainFrame())
        return FALSE;
    RestoreMainWindow();
    // MFC handles this command through OpenDocumentFile, which returns null even after an import.
    // The result therefore says nothing about success and is ignored.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        ProcessShellCommand(m_cmdInfo);
    // What second starts handed over while the update question was up.
    ActOnPendingActivations();
    CloseSplash();
    // Posted rather than called, so that the frame gets it once InitInstance has returned and the
    // message loop runs. Until FinishStart, IsStarting answers true.
    m_pMainFrame->PostMessage(WM_FINISH_START);
    return TRUE;
}

void CTonwharfApp::ApplyColourScheme()
{
    m_clrAccent = 0xFFCDCDCD;
    // The leading FF is the opaque alpha of a GDI+ colour, the type in which
    // GetHeaderGradientColour hands it out. The panel colour below has no alpha.
    m_clrHeaderGradient = 0xFFCDCDCD;
    m_clrPanelBack = 0xCDCDCD;
    ApplyBravikVisualManagerColours(*CKORVisualManager::GetInstance());
}

void CTonwharfApp::ReadProductValues()
{
    CString key = GetRegistryKeyPath();
    CString version;
    if (SUCCEEDED(CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, key, "VersionNo", &version)))
        m_strVersionNo = version;
    // The registry's version wins; the program's own version resource serves when that entry is
    // missing or empty.
    if (m_strVersionNo.IsEmpty()) {
        CKORVersionResource resource;
        if (resource.LoadOwnModule())
            m_strVersionNo = resource.GetProductVersion();
    }
    DWORD value = 0;
    // The members change only after a successful read, so a missing entry leaves their initial 0.
    if (SUCCEEDED(CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, key, "AboutInfo", &value)))
        m_nAboutInfo = static_cast<int>(value);
    if (SUCCEEDED(CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, key, "HideUpdates", &value)))
        m_bHideUpdates = static_cast<int>(value);
}

void CTonwharfApp::AskForUpdates()
{
    AskForUpdatesAtStart(*this, m_bHideUpdates != 0, m_bUpdateCheck != 0);
}

void CTonwharfApp::ReadSettings()
{
    m_nBandwidth = static_cast<int>(GetProfileInt(kKorSettingsSection, kAppBandwidthKey, kAppBandwidthDefault));
    RadioBandwidth().SetLimit(m_nBandwidth);
    // Only a stored 1 turns this on; 0, 2 or another number turns it off.
    m_bUseBUP = GetProfileInt(kKorSettingsSection, kDiscBupKey, kDiscBupDefault) == 1;
    m_nCDTrackPregap = static_cast<int>(GetProfileInt(kKorSettingsSection, kDiscPregapKey, kDiscPregapDefault));
}

BOOL CTonwharfApp::CreateMainFrame()
{
    m_pMainFrame = new CMainFrame;
    // Set before Create, so that code running while the window is being created can already reach
    // the frame through the application.
    m_pMainWnd = m_pMainFrame;
    if (!m_pMainFrame->Create(nullptr, nullptr, kMainFrameStyle, CRect(0, 0, 10, 10))) {
        // Both pointers are cleared so that later code, and MFC's exit after a failed
        // InitInstance, which destroys m_pMainWnd, do not reach for this frame.
        m_pMainFrame = nullptr;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    m_pMainFrame->SetWindowText(m_strAppTitle);
    m_pMainFrame->PlaceAtStart();
    return TRUE;
}

void CTonwharfApp::FinishStart()
{
    // Cleared first: the warning below may stay open for long while messages run, and pages asking
    // IsStarting must by then get false.
    m_bStarting = false;
    // While the other pages are made: their drive lists wait for it.
    StartPendingDeviceSearch();
    WarnWithoutMp3Encoder();
}

void CTonwharfApp::WarnWithoutMp3Encoder()
{
    // One encoder of either kind is enough to skip the warning.
    if (m_bAcmMp3Codec || m_bLameEncoder)
        return;
    const OSVERSIONINFOA& version = KorGetWindowsVersionInfo();
    // Windows XP is version 5.1; a 5.2 or 6.1 system gets the general message.
    bool bWindowsXP = version.dwMajorVersion == 5 && version.dwMinorVersion == 1;
    UINT nMessage = bWindowsXP ? IDS_NO_MP3_ENCODER_XP : IDS_NO_MP3_ENCODER;
    AfxMessageBox(LoadModuleString(nMessage), kRememberedStyle, nMessage);
}

BOOL CTonwharfApp::OnIdle(LONG lCount)
{
    // MFC clears m_pMainWnd when the main window is destroyed, so this test keeps idle work away
    // from the frame after that.
    if (m_pMainWnd != nullptr && m_pMainFrame != nullptr)
        m_pMainFrame->ActOnDeferredClose();
    // A list that is still dirty after Save is saved again at the next idle turn.
    if (g_pRadioForm != nullptr && g_pRadioForm->GetStationList() != nullptr &&
        g_pRadioForm->GetStationList()->IsDirty())
        g_pRadioForm->GetStationList()->Save();
    return CKORWinApp::OnIdle(lCount);
}

CDocument* CTonwharfApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    OpenFileInRadioView(lpszFileName);
    return nullptr;
}

void CTonwharfApp::OnOpenArgument(LPCSTR lpszArgument)
{
    OpenFileInRadioView(lpszArgument);
}

HRESULT CTonwharfApp::SwitchToView(int nView)
{
    if (m_pMainFrame == nullptr || m_pMainFrame->m_pTasksPaneView == nullptr)
        return TraceHResult("Tonwharf", 780, E_FAIL);
    return m_pMainFrame->m_pTasksPaneView->SwitchToView(nView);
}

bool CTonwharfApp::IsReadyForHandOvers() const
{
    // Without a frame or a tasks pane no page can be in the making, so the framework's answer
    // alone decides.
    return CKORWinApp::IsReadyForHandOvers() && (m_pMainFrame == nullptr || m_pMainFrame->m_pTasksPaneView == nullptr ||
                                                 !m_pMainFrame->m_pTasksPaneView->IsMakingPage());
}

void CTonwharfApp::OpenFileInRadioView(LPCSTR lpszPath)
{
    // Only the playlist kinds the radio page imports: the shell's "open" names any file.
    if (!IsImportablePlaylist(lpszPath) || !FileExists(lpszPath) || m_pMainFrame == nullptr)
        return;
    // Asked inside the making of a page (the radio page may be the one): it
    // waits behind the hand-overs until the page is made.
    if (!IsReadyForHandOvers()) {
        // Going on here could end in E_PENDING from the switch, and the file would be dropped.
        m_PendingArguments.push_back(lpszPath);
        return;
    }
    if (FAILED(SwitchToView(VIEW_RADIO)))
        return;
    // The switch also counts as successful with S_FALSE, when no page was shown, so the active
    // view must prove to be the radio page before it gets the file.
    if (auto* pRadio = dynamic_cast<CIRadioForm*>(m_pMainFrame->GetActiveView()))
        pRadio->OpenStationFile(lpszPath);
}

void CTonwharfApp::SetTrayRecordingIcon(bool bRecording)
{
    // Windows 2000 is version 5.0 and gets a recording icon of its own.
    const bool bWindows2000 = KorIsWindowsNT() && KorGetWindowsMajorVersion() == 5 &&
                              KorGetWindowsVersionInfo().dwMinorVersion == 0;
    m_nid.hIcon = bRecording ? CKorProgramIcons::GetResourceIcon(bWindows2000 ? IDI_RECORDING_2000 : IDI_RECORDING)
                             : m_hAppIcon;
    // This changes an icon already in the notification area. When there is none the call fails,
    // but m_nid keeps the new icon.
    Shell_NotifyIconA(NIM_MODIFY, &m_nid);
}

void CTonwharfApp::ShowTaskPaneBottomPicture(UINT nBitmapId)
{
    if (g_pTasksPaneView != nullptr)
        g_pTasksPaneView->SetBottomPicture(nBitmapId);
}

void CTonwharfApp::SetTrayTip(LPCSTR lpszTip)
{
    ::SetTrayTip(m_nid, lpszTip);
    // The global SetTrayTip only fills the record; the shell takes the text over with this call.
    Shell_NotifyIconA(NIM_MODIFY, &m_nid);
}

void CTonwharfApp::SetQuitQuestion(LPCSTR lpszText)
{
    // A question set while there is no main frame is dropped, not kept for later.
    if (m_pMainFrame != nullptr)
        m_pMainFrame->m_strQuitQuestion = lpszText;
}
