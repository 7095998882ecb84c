// Stand-ins for the extraction run's page and converter: a view that records
// what the run shows and queues what it posts, and a converter that records
// its jobs and callbacks instead of running them.
#pragma once

#include <afx.h>

#include "DSLibDvdAudioEncoder.h"
#include "ConvertDVD/DvdExtractionRun.h"
#include "ConvertDVD/DvdExtractionView.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct ShownMessage
{
    CString text;
    UINT type;
    bool busy;  // the view's busy flag while the message showed
};

class FakeExtractionView : public IDvdExtractionView
{
public:
    void SetStatisticsText(UINT controlId, LPCSTR text) override { labels[controlId] = text; }
    void SetProgress(int percent) override { progress = percent; }
    void SetConvertText(LPCSTR text) override { convertText = text; }
    void EnableInputs(bool enable) override { inputsEnabled = enable; }
    void ShowStatistics(bool show) override { statisticsShown = show; }
    int ShowMessage(LPCSTR text, UINT type) override;
    void SetBusy(bool value) override { busy = value; }
    void OpenLog(LPCSTR path) override { openedLogs.push_back(path); }
    void StartStatisticsTimer() override { timerRunning = true; }
    void StopStatisticsTimer() override { timerRunning = false; }
    void StopPreview() override { ++previewStops; }
    void StoreDestination(LPCSTR path) override { storedDestination = path; }
    bool PostRunEvent(WPARAM code) override;

    // Hands the posted codes to the run, as the page's message loop does.
    void Deliver(CDvdExtractionRun& run);
    // Only the first code posted; false when none is.
    bool DeliverOne(CDvdExtractionRun& run);
    bool HasPosted(WPARAM code);
    // Delivers until the check holds; false after the limit.
    bool DeliverUntil(CDvdExtractionRun& run, const std::function<bool()>& check, DWORD limitMs = 60000);

    std::map<UINT, CString> labels;
    int progress = -1;
    CString convertText;
    bool inputsEnabled = true;
    bool statisticsShown = false;
    std::vector<ShownMessage> messages;
    bool busy = false;
    // The button pressed in a message box.
    std::function<int(LPCSTR text, UINT type)> answer = [](LPCSTR, UINT) { return IDYES; };
    std::vector<CString> openedLogs;
    bool timerRunning = false;
    int previewStops = 0;
    CString storedDestination;

private:
    std::mutex m_lock;
    std::deque<WPARAM> m_posted;
};

class RecordingConverter : public CDSLibDvdAudioEncoder
{
public:
    HRESULT AddJob(DSLibDvdAudioJob job) override;
    HRESULT ClearJobs() override;
    HRESULT GetJobCount(LONG* count) override;
    HRESULT Start() override;
    HRESULT Stop() override;
    HRESULT SetStartCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user) override;
    HRESULT SetEndCallback(DSLibDvdAudioResultCallback callback, LONG_PTR user) override;
    HRESULT SetProgressCallback(DSLibDvdAudioProgressCallback callback, LONG_PTR user) override;
    HRESULT SetErrorCallback(DSLibDvdAudioErrorCallback callback, LONG_PTR user) override;

    // The registered callbacks called as the worker would.
    HRESULT CallStart() { return start(S_OK, startUser); }
    HRESULT CallEnd() { return end(S_OK, endUser); }
    HRESULT CallProgress(const DSLibDvdAudioProgress& record) { return progress(record, progressUser); }
    HRESULT CallError(const DSLibDvdAudioError& record) { return error(record, errorUser); }

    std::vector<DSLibDvdAudioJob> jobs;
    std::vector<std::string> calls;  // "Stop", "ClearJobs", "Start" in their order
    DSLibDvdAudioResultCallback start = nullptr;
    DSLibDvdAudioResultCallback end = nullptr;
    DSLibDvdAudioProgressCallback progress = nullptr;
    DSLibDvdAudioErrorCallback error = nullptr;
    LONG_PTR startUser = 0, endUser = 0, progressUser = 0, errorUser = 0;
};
