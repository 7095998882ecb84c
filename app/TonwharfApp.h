// Bravik's application object: the MP3 codec registered before the main
// window makes its pages, to the end of the process, the start-up sequence, the idle save of
// the station list, files handed over to the radio page, the notification-
// area recording icon and the members that the pages read.
#pragma once

#include "AcmCodecDriver.h"

#include <AudioToolsHost.h>
#include <ConvertPageHost.h>
#include <ConvertDVD/ExtractPageHost.h>
#include <DiscPageHost.h>
#include <KORWinApp.h>
#include <RadioPageHost.h>
#include <RadioState.h>
#include <WharfPageHost.h>

#include <shellapi.h>

class CMainFrame;

class CTonwharfApp : public CKORWinApp,
                     public IWharfPageHost,
                     public IRadioPageHost,
                     public IConvertPageHost,
                     public IExtractPageHost,
                     public IAudioToolsHost,
                     public IDiscPageHost
{
public:
    CTonwharfApp();
    // Removes the MP3 codec driver, then the framework writes the remembered answers.
    ~CTonwharfApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    // Opens the file in the radio page; there is no document.
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;
    void OnOpenArgument(LPCSTR lpszArgument) override;
    // Not while a page is being made: its making lets messages run, and a
    // hand-over acted on inside it could not have the page.
    bool IsReadyForHandOvers() const override;
    // Once the main window shows: ends the start, starts the device search and
    // warns when no MP3 encoder is found.
    void FinishStart();
    // The program's help file (ID_HELP, the help task and the pages' help command).
    using CKORWinAppBase::OnHelp;

    // The task pane's switch; E_FAIL without a main window.
    HRESULT SwitchToView(int nView) override;
    // Switches to the radio page and imports the playlist; nothing for a missing file
    // or one of another kind. Asked inside the making of a page, it waits
    // behind the hand-overs.
    void OpenFileInRadioView(LPCSTR lpszPath) override;
    // The recording icon (or the program's icon) in the notification area.
    void SetTrayRecordingIcon(bool bRecording) override;

    // What the radio page asks of the application.
    int GetRadioState() const override { return m_nRadioState; }
    void SetRadioState(int state) override { m_nRadioState = state; }
    void SetTrayTip(LPCSTR lpszTip) override;
    CString GetAppTitle() const override { return m_strAppTitle; }
    void SetQuitQuestion(LPCSTR lpszText) override;
    COLORREF GetSelectionColour() const override { return m_clrSelection; }
    int GetBandwidth() const override { return m_nBandwidth; }

    // What the pages ask of the application.
    COLORREF GetHeaderTextColour() const override { return m_clrHeaderText; }
    Gdiplus::ARGB GetHeaderGradientColour() const override { return m_clrHeaderGradient; }
    void ShowPageAbout(CWnd* pParent) override;
    void ShowHelp() override { OnHelp(); }
    bool IsStarting() const override { return m_bStarting; }

    // What the conversion page asks of the application: the metadata dialog.
    bool EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment) override;
    // What the extraction page asks of the application.
    bool IsDiscBusy() const override { return m_bDiscBusy; }
    bool HasAcmMp3Codec() const override { return m_bAcmMp3Codec; }
    bool HasLameEncoder() const override { return m_bLameEncoder; }
    // What the audio tool pages ask of the application.
    CKorBusyClaims& ConvertBusyClaims() override { return m_ConvertBusy; }
    COLORREF GetControlBackColour() const override { return m_clrControlBack; }
    void ShowTaskPaneBottomPicture(UINT nBitmapId) override;
    // What the disc pages ask of the application.
    void SetDiscBusy(bool busy) override { m_bDiscBusy = busy; }
    bool GetUseBUP() const override { return m_bUseBUP; }
    void SetUseBUP(bool use) override { m_bUseBUP = use; }
    int GetCDTrackPregap() const override { return m_nCDTrackPregap; }
    void SetCDTrackPregap(int seconds) override { m_nCDTrackPregap = seconds; }
    COLORREF GetLabelTextColour() const override { return m_clrLabelText; }
    COLORREF GetChartGridColour() const override { return m_clrChartGrid; }

    int m_bUpdateCheck = 0;
    int m_bHideUpdates = 0;
    bool m_bDiscBusy = false;
    // A conversion, extraction or question of a page runs: the close is refused.
    CKorBusyClaims m_ConvertBusy;
    int m_nRadioState = RADIO_IDLE;
    AcmCodecDriver m_AcmCodec;
    bool m_bAcmMp3Codec = false;
    // From the start until the message loop's first turns have made the start page.
    bool m_bStarting = true;
    bool m_bLameEncoder = false;
    CMainFrame* m_pMainFrame = nullptr;
    CString m_strVersionNo;
    int m_nAboutInfo = 0;
    COLORREF m_clrControlBack = 0xF0F0F0;
    COLORREF m_clrPanelBack = 0;
    COLORREF m_clrLabelText = 0;
    COLORREF m_clrHeaderText = 0;
    COLORREF m_clrAccent = 0xFFFDB813;
    COLORREF m_clrButtonText = 0xFF000000;
    COLORREF m_clrHeaderGradient = 0xFFFDB813;
    int m_nLabelGradientBand = 2;
    // Icon 128, borrowed from the program's icon owner.
    HICON m_hAppIcon = nullptr;
    NOTIFYICONDATAA m_nid = {};
    CString m_strAppTitle;
    int m_nBandwidth = 1000;
    bool m_bUseBUP = true;
    int m_nCDTrackPregap = 2;
    // The background of selected station rows.
    COLORREF m_clrSelection = 0xCDCDCD;
    // The grid of the disc progress dialog's rate chart.
    COLORREF m_clrChartGrid = 0x82FE9A;

private:
    void ApplyColourScheme();
    void ReadProductValues();
    void AskForUpdates();
    void ReadSettings();
    BOOL CreateMainFrame();
    void WarnWithoutMp3Encoder();

    DECLARE_MESSAGE_MAP()
};

// The application object.
CTonwharfApp* TonwharfGetApp();
