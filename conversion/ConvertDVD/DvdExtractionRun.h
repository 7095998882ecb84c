// The extraction run of the DVD/CD extraction page: "&Convert" turns the
// title grid into converter jobs and starts them, "&Stop" ends them, and the
// converter's reports become statistics, the log and the final messages.
// The converter reports on its worker; those calls only record and post to
// the page's thread, and a question for the user waits there without
// blocking "&Stop".
#pragma once

#include <afx.h>

#include "DSGQuestionRelay.h"
#include "DSLibDvdAudioEncoder.h"
#include "DvdAudioFormat.h"
#include "DvdExtractionJobs.h"
#include "DvdExtractionLog.h"
#include "DvdExtractionView.h"
#include "DvdRunStatistics.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

class CConvertInfoOld;

// What "&Convert" reads from the page.
struct DvdRunRequest
{
    CString destination;
    // Null while the page is not initialised or the title list is empty.
    const CConvertInfoOld* entry = nullptr;
    // The source path with "\VIDEO_TS" (a DVD's titles are read there).
    CString readingPath;
    std::vector<DvdGridTitle> titles;
    LONG formatRow = 0;  // item data of the format list's row
    int qualityLevel = 0;
};

class CDvdExtractionRun
{
public:
    // Registers the converter's start, end, progress and error callbacks.
    // The converter and the view outlive the run.
    CDvdExtractionRun(CDSLibDvdAudioEncoder& converter, IDvdExtractionView& view);
    // Ends a run without messages and unregisters the callbacks.
    ~CDvdExtractionRun();
    CDvdExtractionRun(const CDvdExtractionRun&) = delete;
    CDvdExtractionRun& operator=(const CDvdExtractionRun&) = delete;

    // "SkipErrorMessages": no question per error, no summary.
    void SetSkipErrorMessages(bool skip) { m_skipErrorMessages = skip; }
    bool IsRunning() const { return m_running; }

    // "&Convert" and "&Stop".
    void Convert(const DvdRunRequest& request);
    // Timer kDvdStatisticsTimer.
    void OnStatisticsTimer();
    // A code posted through IDvdExtractionView::PostRunEvent.
    void OnRunEvent(WPARAM code);

private:
    static HRESULT __stdcall StartedThunk(HRESULT result, LONG_PTR user);
    static HRESULT __stdcall FinishedThunk(HRESULT result, LONG_PTR user);
    static HRESULT __stdcall ProgressThunk(DSLibDvdAudioProgress progress, LONG_PTR user);
    static HRESULT __stdcall ErrorThunk(DSLibDvdAudioError error, LONG_PTR user);

    // On the converter's worker.
    HRESULT OnConversionStarted();
    HRESULT OnConversionFinished();
    HRESULT OnConversionProgress(const DSLibDvdAudioProgress& progress);
    HRESULT OnConversionError(const DSLibDvdAudioError& error);

    // On the page's thread.
    void SetRunning(bool running);
    void ShowProgress();
    void Finish();
    void EndStopped();
    // Opens the log in the destination and writes the refused and too short
    // outputs into it.
    void OpenLog();
    // The refused and too short outputs of a run in which no job qualified.
    void ReportRefusedWithoutRun();
    int RefusedCount() const { return static_cast<int>(m_refused.size() + m_tooShort.size()); }
    void ShowSummary(int errors);
    // A message box of the run, busy while it shows.
    int ShowMessage(LPCSTR text, UINT type);
    // Where the entry's titles are read from.
    static DvdJobSource SourceOf(const CConvertInfoOld& entry, const CString& readingPath);
    LONGLONG ElapsedSeconds() const;

    CDSLibDvdAudioEncoder& m_converter;
    IDvdExtractionView& m_view;
    CDSGQuestionRelay m_questions;
    std::atomic<bool> m_skipErrorMessages{false};
    // Kept from run to run: a row outside the table changes nothing.
    DvdAudioFormat m_format;

    // Written on the page's thread, read by the worker. While stopping, a
    // start reported by the converter does not make the page run.
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
    CString m_destination;
    std::vector<CString> m_refused;
    std::vector<CString> m_tooShort;

    std::atomic<int> m_errors{0};
    std::atomic<bool> m_finishPending{false};
    std::atomic<bool> m_progressPosted{false};
    std::mutex m_progressLock;
    DSLibDvdAudioProgress m_progress = {};

    CDvdExtractionLog m_log;

    // Page's thread only.
    std::chrono::steady_clock::time_point m_startTime;
    int m_percent = 0;
    DvdRunStatistics m_statistics;
};
