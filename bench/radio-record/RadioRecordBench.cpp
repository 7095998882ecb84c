// Records loopback stations through the radio's stream driver, for
// bench/radio-record/run:
//
//   RadioRecordBench.exe <address> <stations> <folder>
//
// Station i (from 1) is <address>/<i>, named i; it records split by its
// titles, without overlap, into <folder>\<i>. The program
// prints "recording" once every station records, waits until every stream
// has ended, then prints the files stored and its peak working set.
#include <afxwin.h>

#include "GrabberEvent.h"
#include "RadioBandwidth.h"
#include "StationEntry.h"
#include "StationInfo.h"
#include "StationPage.h"

#include "DSLibHttpRadio2.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

// The highest MP3 bit rate: the bandwidth account never refuses a station.
const LONG kMaxStationKbps = 320;
// How often the start asks whether every station records; then the
// stations' events alone wake the bench.
const DWORD kPollMs = 50;

// The radio page of the bench: a message-only window takes the stations' events.
class BenchPage : public StationPage
{
public:
    explicit BenchPage(const CString& folder)
        : m_folder(folder),
          m_window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {
    }
    ~BenchPage() override { DestroyWindow(m_window); }
    BenchPage(const BenchPage&) = delete;
    BenchPage& operator=(const BenchPage&) = delete;

    HWND GetEventWindow() override { return m_window; }
    CString GetMusicFolder() override { return m_folder; }
    CString GetPathPattern() override { return "%S\\%1 - %2"; }
    void ApplyTitleFilter(CDSLibHttpRadio2& driver) override { driver.SetStreamFilterRule(0, "", 1); }
    StationInfo* GetPlayingStation() override { return nullptr; }
    void SetPlayingStation(StationInfo*) override {}
    void AddRecordingStation(StationInfo&) override {}
    void ShowError(UINT messageId) override { std::fprintf(stderr, "error message %u\n", messageId); }

private:
    CString m_folder;
    HWND m_window;
};

// What the stations' events told so far.
struct Tally
{
    std::set<StationInfo*> stopped;
    int files = 0;
    int errors = 0;
};

void TakeEvents(Tally& tally)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_RADIO_GRABBER_EVENT) {
            DispatchMessageA(&message);
            continue;
        }
        const ContentInfoCopy record = TakePostedContentInfo(message.wParam);
        auto* station = reinterpret_cast<StationInfo*>(message.lParam);
        if (record->CallbackCode == RADIO_EVENT_STORING_FILE) {
            ++tally.files;
        } else if (record->CallbackCode == RADIO_EVENT_STOPPED) {
            tally.stopped.insert(station);
        } else if (IsRadioErrorCode(record->CallbackCode) || record->CallbackCode == RADIO_EVENT_VALUES) {
            ++tally.errors;
            std::fprintf(stderr, "station %s: event %lu (%ld)\n", (LPCSTR)station->GetTitle(), record->CallbackCode,
                         record->ValueA);
        }
    }
}

bool AllRecord(const std::vector<std::unique_ptr<StationEntry>>& entries)
{
    for (const auto& entry : entries) {
        DSLibHttpRadioStatus status = {};
        CDSLibHttpRadio2* driver = entry->GetInfo()->GetDriver();
        if (!driver || FAILED(driver->GetStatus(&status)) || !status.Recording)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: RadioRecordBench <address> <stations> <folder>\n");
        return 2;
    }
    const CString address = argv[1];
    const int count = std::atoi(argv[2]);
    const CString folder = argv[3];
    RadioBandwidth().SetLimit(count * kMaxStationKbps);
    BenchPage page(folder);
    std::vector<std::unique_ptr<StationEntry>> entries;
    for (int i = 1; i <= count; ++i) {
        StationFields fields;
        fields.m_strFile.Format("%s/%d", (LPCSTR)address, i);
        fields.m_strTitle.Format("%d", i);
        fields.m_strTitleFormat = "%1 - %2";
        fields.m_nSplitMode = SplitByTrack;
        entries.push_back(std::make_unique<StationEntry>(fields));
        if (FAILED(entries.back()->CreateInfo()->StartRecording(page, 0))) {
            std::fprintf(stderr, "station %s does not record\n", (LPCSTR)fields.m_strTitle);
            return 1;
        }
    }

    Tally tally;
    bool recording = false;
    while (tally.stopped.size() < entries.size()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, recording ? INFINITE : kPollMs, QS_ALLPOSTMESSAGE);
        TakeEvents(tally);
        if (!recording && AllRecord(entries)) {
            recording = true;
            std::printf("recording\n");
            std::fflush(stdout);
        }
    }
    for (const auto& entry : entries)
        entry->GetInfo()->ReleaseDriver();
    TakeEvents(tally);

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::printf("files %d\nerrors %d\npeak working set %zu\n", tally.files, tally.errors,
                static_cast<size_t>(memory.PeakWorkingSetSize));
    return tally.errors == 0 ? 0 : 1;
}
