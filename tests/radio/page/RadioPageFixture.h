// The radio page in a frame of its own, over an application whose profile
// lives under a registry key of its own and which answers the page's host
// questions and message boxes itself. The station and filter files beside
// the test program are removed before and after each test.
#pragma once

#include "IRadioForm.h"
#include "RadioPageHost.h"

#include <ContentInfo.h>
#include <GrabberEvent.h>
#include <StationInfo.h>
#include <StationList.h>
#include <TitleFilter.h>

#include "support/IcyStreamServer.h"
#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <DSLibHttpRadio2.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RadioTestApp : public PageTestApp, public IRadioPageHost
{
public:
    RadioTestApp() : PageTestApp("Bravik Radio Page Test") {}

    int GetRadioState() const override { return radioState; }
    void SetRadioState(int state) override { radioState = state; }
    void SetTrayRecordingIcon(bool bRecording) override { recordingIcon = bRecording; }
    void SetTrayTip(LPCSTR lpszTip) override { tip = lpszTip; }
    CString GetAppTitle() const override { return "Bravik"; }
    void SetQuitQuestion(LPCSTR lpszText) override { quitQuestion = lpszText; }
    HRESULT SwitchToView(int nView) override
    {
        views.push_back(nView);
        return S_OK;
    }
    // Keeps the file's bytes: the caller removes it afterwards.
    void OpenFileInRadioView(LPCSTR path) override { openedFiles.push_back(testsupport::ReadFileBytes(path)); }
    COLORREF GetSelectionColour() const override { return 0xCDCDCD; }
    int GetBandwidth() const override { return 1000; }

    int radioState = 0;
    bool recordingIcon = false;
    CString tip;
    CString quitQuestion;
    std::vector<int> views;
    std::vector<std::string> openedFiles;
};

// Runs drive on the next dialog that the thread shows (a dialog a page runs
// modally), from inside the dialog's own message loop.
inline void DriveTheNextDialog(std::function<void(CDialog&)> drive)
{
    static std::function<void(CDialog&)> s_drive;
    s_drive = std::move(drive);
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM result) -> BOOL {
                char name[16] = {};
                GetClassNameA(window, name, sizeof(name));
                if (strcmp(name, "#32770") != 0 || CWnd::FromHandlePermanent(window) == nullptr)
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        auto* dialog = found ? dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(found)) : nullptr;
        if (dialog == nullptr)
            return;
        ::KillTimer(nullptr, timer);
        std::function<void(CDialog&)> run = std::move(s_drive);
        run(*dialog);
    });
}

inline void RemoveRadioDataFiles()
{
    DeleteFileA(CStationList::GetStationFilePath());
    DeleteFileA(CRadioTitleFilter::GetFilePath());
}

class RadioPageTest : public testing::Test
{
protected:
    RadioPageTest() { RemoveRadioDataFiles(); }
    ~RadioPageTest() override
    {
        if (page && page->GetSafeHwnd())
            DropQueuedEvents();
        if (frame.GetSafeHwnd())
            frame.DestroyWindow();
        RemoveRadioDataFiles();
    }

    // The page made and initialised; its station file holds the stations given.
    CIRadioForm& MakePage(const std::vector<StationFields>& stations = {})
    {
        {
            CStationList list(CStationList::GetStationFilePath());
            for (const StationFields& fields : stations)
                list.AddStation(fields, FALSE, FALSE);
            list.Save();
        }
        EXPECT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP, 0, 0, 900, 700, nullptr, nullptr));
        page = new CIRadioForm;
        EXPECT_TRUE(
            page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &frame, AFX_IDW_PANE_FIRST));
        page->OnInitialUpdate();
        return *page;
    }

    static StationFields Station(LPCSTR title, LPCSTR url, DWORD favorites = 0)
    {
        StationFields fields = StationFields::ForAddress(url);
        fields.m_strTitle = title;
        fields.m_dwFavorites = favorites;
        return fields;
    }

    // Runs the page's queued messages.
    static void Pump() { testsupport::PumpPending(); }

    // Runs the queued messages until the check holds or the limit has passed.
    static bool PumpUntil(const std::function<bool()>& check, DWORD limitMs = 20000)
    {
        return testsupport::PumpUntil(check, limitMs);
    }

    // Posts an event as the station's callback does: a copy on the heap.
    void PostEvent(StationInfo& station, DWORD code, void (*fill)(ContentInfo&) = nullptr)
    {
        auto record = std::make_unique<ContentInfo>();
        memset(record.get(), 0, sizeof(ContentInfo));
        record->CallbackCode = code;
        if (fill)
            fill(*record);
        ASSERT_TRUE(page->PostMessage(WM_RADIO_GRABBER_EVENT, reinterpret_cast<WPARAM>(record.release()),
                                      reinterpret_cast<LPARAM>(&station)));
    }

    void SendEvent(StationInfo& station, DWORD code, void (*fill)(ContentInfo&) = nullptr)
    {
        PostEvent(station, code, fill);
        Pump();
    }

    // The station of the row, playing or recording against a station that
    // never answers, with its driver's events cut off: only the events a
    // test posts reach the page.
    StationInfo& QuietStation(int row, bool play, bool record)
    {
        if (!silentServer) {
            silentServer = std::make_unique<testsupport::IcyStreamServer>();
            testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Refusal("ICY 200 OK");
            plan.answerDelayMs = 600000;
            silentServer->SetPlans({plan});
        }
        StationEntry* entry = page->m_ListCtrl.GetEntry(row);
        entry->m_strFile = silentServer->Url("/silent");
        StationInfo& station = *entry->CreateInfo();
        if (play) {
            EXPECT_EQ(S_OK, station.Play(*page));
        }
        if (record) {
            EXPECT_EQ(S_OK, station.StartRecording(*page, -1));
        }
        if (station.GetDriver())
            station.GetDriver()->SetCallback(nullptr, nullptr);
        DropQueuedEvents();
        return station;
    }

    void DropQueuedEvents()
    {
        MSG message;
        while (PeekMessageA(&message, page->GetSafeHwnd(), WM_RADIO_STATION_INFO, WM_RADIO_GRABBER_EVENT, PM_REMOVE))
            TakePostedContentInfo(message.wParam);
    }

    // The radio messages waiting in the page's queue, by message and station.
    std::vector<std::pair<UINT, LPARAM>> QueuedRadioMessages()
    {
        std::vector<MSG> taken;
        MSG message;
        while (
            PeekMessageA(&message, page->GetSafeHwnd(), WM_RADIO_STATION_INFO, WM_RADIO_RECONNECT_RECORDING, PM_REMOVE))
            taken.push_back(message);
        std::vector<std::pair<UINT, LPARAM>> result;
        for (const MSG& m : taken) {
            result.emplace_back(m.message, m.lParam);
            page->PostMessage(m.message, m.wParam, m.lParam);
        }
        return result;
    }

    RadioTestApp app;
    testsupport::TempFolder folder;
    std::unique_ptr<testsupport::IcyStreamServer> silentServer;
    CWnd frame;
    CIRadioForm* page = nullptr;
};
