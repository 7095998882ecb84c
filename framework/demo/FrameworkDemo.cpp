// A small framework application that shows what the framework reports about
// this machine and logs what reaches it: arguments handed over by later
// starts (it runs as a single instance), device changes and the disc
// device scans. scripts/run starts it until the program's main window exists.
#include "KORFileTool.h"
#include "KORLocaleTool.h"
#include "KORVersionResource.h"
#include "KORWinApp.h"
#include "KorProcessPath.h"
#include "KorTime.h"
#include "KorTimeText.h"
#include "KorWinMain.h"

#include <vector>

namespace {

const UINT kIdLog = 1;
const UINT_PTR kScanTimer = 1;

// Collects the lines shown at the start. The time is one reading made here in UTC;
// KorFormatFileTime turns it into local time because KOR_TIMETEXT_NO_LOCAL_TIME is not among the
// flags.
std::vector<CString> ReportLines()
{
    CKORVersionResource version;
    version.LoadOwnModule();
    CString language;
    CKORLocaleTool::GetLanguageName(static_cast<LANGID>(CKORLocaleTool::GetUserUILanguage()), language);
    char now[KOR_FILETIME_TEXT_SIZE];
    LONGLONG utc = 0;
    KorGetSystemTimeAsFileTime(&utc);
    KorFormatFileTime(now, utc, KOR_TIMETEXT_DATE | KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS);

    return {"Bravik framework demo " + version.GetProductVersion(),
            "Program: " + KorGetCurrentProcessPath(),
            "Temporary folder: " + CKORFileTool::GetTempFolder(),
            "Interface language: " + language,
            "Local time: " + CString(now),
            "Size of this program: " + CKORFileTool::GetFileSizeText(KorGetCurrentProcessPath())};
}

class CDemoFrame : public CFrameWnd
{
public:
    void AddLine(const CString& line)
    {
        int end = m_log.GetWindowTextLength();
        // An empty selection at the end makes ReplaceSel append. ES_READONLY stops the user's
        // typing but not this call, and the edit control needs CR LF to break a line.
        m_log.SetSel(end, end);
        m_log.ReplaceSel(line + "\r\n");
    }

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        // Returning -1 from WM_CREATE ends the creation of the window, so Create in InitInstance
        // fails too.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // Created without a size; OnSize stretches it over the client area.
        m_log.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                     CRect(0, 0, 0, 0), this, kIdLog);
        m_log.SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
        SetTimer(kScanTimer, 500);
        return 0;
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        CFrameWnd::OnSize(nType, cx, cy);
        // A WM_SIZE can arrive before OnCreate has made the edit control, and then there is no
        // window to move.
        if (m_log.m_hWnd != nullptr)
            m_log.MoveWindow(0, 0, cx, cy);
    }
    // Reports each disc device scan that has finished since the last tick.
    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != kScanTimer)
            return;
        // The count is polled every 500 ms. An unchanged count adds no line, and two scans that
        // finish between ticks give one line with the later number.
        LONG scans = Cutlane::g_Devices.GetScanCount();
        if (scans == m_nScansShown)
            return;
        m_nScansShown = scans;
        Cutlane::DeviceInfoList devices;
        Cutlane::g_Devices.GetDevices(devices, 0);
        CString line;
        line.Format("Disc device scan %ld finished: %d devices", scans, static_cast<int>(devices.size()));
        AddLine(line);
    }

    DECLARE_MESSAGE_MAP()

private:
    CEdit m_log;
    LONG m_nScansShown = 0;
};

// OnCreate, OnSize and OnTimer are not virtual; their messages reach them only through these
// entries.
BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CDemoApp : public CKORWinApp, public DeviceChangeObserver
{
public:
    // Set in the constructor, so it is in force before WinMain runs.
    CDemoApp() { m_bSingleInstance = true; }

    BOOL InitInstance() override
    {
        auto* pFrame = new CDemoFrame;
        // A frame window deletes itself when its window is destroyed or cannot be created, so
        // there is no delete on the failure path.
        if (!pFrame->Create(nullptr, "Bravik framework demo", WS_OVERLAPPEDWINDOW, CRect(40, 40, 760, 300)))
            return FALSE;
        // Log finds the frame through this pointer, so it is set before the observer is added.
        m_pMainWnd = pFrame;
        for (const CString& line : ReportLines())
            pFrame->AddLine(line);
        // Added once the frame can take lines, so the first device notice already has a log to go
        // to; ExitInstance takes it out again.
        m_DeviceChangeHandler.AddObserver(this);
        pFrame->ShowWindow(m_nCmdShow);
        pFrame->UpdateWindow();
        return TRUE;
    }
    int ExitInstance() override
    {
        // Comes before the base class's own exit work, while the handler member is still in place.
        m_DeviceChangeHandler.RemoveObserver(this);
        return CKORWinApp::ExitInstance();
    }
    void OnOpenArgument(LPCSTR lpszArgument) override { Log("Argument handed over: " + CString(lpszArgument)); }

    void OnMediaArrived(const CString& drive) override { Log("Media arrived in drive " + drive); }
    void OnMediaRemoved(const CString& drive) override { Log("Media removed from drive " + drive); }
    void OnVolumeArrived(const CString& drive) override { Log("Drive " + drive + " arrived"); }
    void OnVolumeRemoved(const CString& drive) override { Log("Drive " + drive + " removed"); }
    void OnDevNodesChanged() override { Log("Devices changed: the drive lists rescan"); }

private:
    void Log(const CString& line)
    {
        // The cast gives null when there is no main window or it is of another class; the line is
        // then dropped.
        if (auto* pFrame = dynamic_cast<CDemoFrame*>(m_pMainWnd))
            pFrame->AddLine(line);
    }
};

// Built before WinMain, destroyed after it; changed by the main thread only.
CDemoApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return KorRunWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
