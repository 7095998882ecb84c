/*
 * Carries an extraction from the button press to the final message, across the page's thread and
 * the converter's worker. Convert stops what is going on, builds the jobs and starts the
 * converter, whose callbacks then record state, write the log and post codes that OnRunEvent turns
 * into calls on the view. m_running decides whether callbacks and posted codes still count, and
 * m_stopping keeps a late start report from reviving a stopped run. The log, the atomic flags and
 * the progress copy under its lock are shared by both threads.
 */
#include "DvdExtractionRun.h"

#include "ConvertInfoOld.h"
#include "ExtractionRunResource.h"
#include "KorAppHelpers.h"

#include <shellapi.h>

namespace {

constexpr double kBytesPerMB = 1048576.0;

// The system's text of a failure, without its line end.
CString SystemText(HRESULT error)
{
    char text[160] = {};
    // Inserts are ignored because no arguments are passed for them. The buffer starts zeroed, so
    // an error unknown to the system gives an empty text.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(error), 0,
                   text, sizeof(text), nullptr);
    CString result = text;
    result.TrimRight("\r\n ");
    return result;
}

}  // namespace

void OpenDvdRunLog(LPCSTR path)
{
    ShellExecuteA(nullptr, "open", "notepad.exe", path, nullptr, SW_SHOWNORMAL);
}

CDvdExtractionRun::CDvdExtractionRun(CDSLibDvdAudioEncoder& converter, IDvdExtractionView& view)
    : m_converter(converter), m_view(view), m_questions([this] { return m_view.PostRunEvent(kDvdRunQuestion); })
{
    // The object's address travels as the user value and the thunks cast it back, so the object
    // must stay where it is while the callbacks are registered.
    const LONG_PTR user = reinterpret_cast<LONG_PTR>(this);
    m_converter.SetStartCallback(&StartedThunk, user);
    m_converter.SetEndCallback(&FinishedThunk, user);
    m_converter.SetProgressCallback(&ProgressThunk, user);
    m_converter.SetErrorCallback(&ErrorThunk, user);
}

CDvdExtractionRun::~CDvdExtractionRun()
{
    // The flags change first, so that a callback arriving during Stop posts nothing more. The
    // callbacks are unregistered after Stop, while the members they use still exist.
    m_running = false;
    m_stopping = true;
    m_questions.Close();
    m_converter.Stop();
    m_converter.SetStartCallback(nullptr, 0);
    m_converter.SetEndCallback(nullptr, 0);
    m_converter.SetProgressCallback(nullptr, 0);
    m_converter.SetErrorCallback(nullptr, 0);
}

void CDvdExtractionRun::Convert(const DvdRunRequest& request)
{
    if (m_running) {
        // Cleared before Stop, so that the worker's later reports are dropped and the test handed
        // to a waiting error question tells that the run is over.
        m_running = false;
        m_stopping = true;
        m_converter.Stop();
        EndStopped();
        SetRunning(false);
        return;
    }
    if (request.destination.IsEmpty()) {
        ShowMessage(LoadModuleString(IDS_DVD_NO_DESTINATION), MB_OK | MB_ICONERROR);
        return;
    }
    m_view.StoreDestination(request.destination);
    m_view.StopPreview();
    // The converter is stopped even when no run shows. m_stopping stays set until just before
    // Start, so a start report left over from earlier cannot set m_running while the jobs and
    // lists are rebuilt.
    m_stopping = true;
    m_converter.Stop();
    EndStopped();
    m_converter.ClearJobs();
    m_destination = request.destination;
    m_refused.clear();
    m_tooShort.clear();

    // Without an entry no job is added and both lists stay empty, so the call ends below without a
    // message.
    if (request.entry) {
        ComputeAudioFormat(request.formatRow, request.qualityLevel, m_format);
        CDvdJobBuilder builder(m_converter, m_format, request.destination,
                               SourceOf(*request.entry, request.readingPath));
        builder.AddTitles(request.titles);
        // Copied before Start, because OpenLog reads these lists on the worker once the converter
        // reports its start.
        m_refused = builder.Refused();
        m_tooShort = builder.TooShort();
    }
    LONG jobs = 0;
    m_converter.GetJobCount(&jobs);
    if (jobs <= 0) {
        ReportRefusedWithoutRun();
        return;
    }
    // Must precede Start: the start report comes on another thread and may arrive before Start
    // returns.
    m_stopping = false;
    if (FAILED(m_converter.Start()))
        ReportRefusedWithoutRun();
}

DvdJobSource CDvdExtractionRun::SourceOf(const CConvertInfoOld& entry, const CString& readingPath)
{
    // An audio CD has no VIDEO_TS folder: its tracks are read where it was scanned.
    const bool cd = IsEqualGUID(entry.m_sourceKind, DSLIB_SOURCE_AUDIO_CD) != FALSE;
    return DvdJobSource{cd ? entry.m_strPath : readingPath, entry.m_sourceKind};
}

void CDvdExtractionRun::EndStopped()
{
    // A finish or question still on its way belongs to the stopped run.
    m_finishPending = false;
    m_log.Close();
}

void CDvdExtractionRun::OnStatisticsTimer()
{
    if (!m_running)
        return;
    const LONGLONG elapsed = ElapsedSeconds();
    m_view.SetStatisticsText(kDvdElapsedLabel, DvdRunStatistics::FormatElapsed(elapsed));
    // An empty text means no estimate to show, and the label keeps its last one.
    const CString remaining = m_statistics.Remaining(elapsed, m_percent);
    if (!remaining.IsEmpty())
        m_view.SetStatisticsText(kDvdRemainingLabel, remaining);
}

void CDvdExtractionRun::OnRunEvent(WPARAM code)
{
    switch (code) {
    case kDvdRunStarted:
        // The worker has already set m_running; this brings the controls into line. If the user
        // stopped the run while the code was in the queue, the page stays idle.
        if (m_running)
            SetRunning(true);
        break;
    case kDvdRunProgress:
        ShowProgress();
        break;
    case kDvdRunQuestion:
        m_questions.Serve([this](LPCSTR text, UINT type) { return ShowMessage(text, type); });
        break;
    case kDvdRunFinished:
        // The exchange uses the mark up, so a finish code left from a stopped run finds it cleared
        // and does not end the next run.
        if (m_finishPending.exchange(false) && m_running)
            Finish();
        break;
    default:
        break;
    }
}

// The four thunks are static because the converter takes plain function pointers; each forwards to
// the object behind the user value.
HRESULT __stdcall CDvdExtractionRun::StartedThunk(HRESULT, LONG_PTR user)
{
    return reinterpret_cast<CDvdExtractionRun*>(user)->OnConversionStarted();
}

HRESULT __stdcall CDvdExtractionRun::FinishedThunk(HRESULT, LONG_PTR user)
{
    return reinterpret_cast<CDvdExtractionRun*>(user)->OnConversionFinished();
}

HRESULT __stdcall CDvdExtractionRun::ProgressThunk(DSLibDvdAudioProgress progress, LONG_PTR user)
{
    return reinterpret_cast<CDvdExtractionRun*>(user)->OnConversionProgress(progress);
}

HRESULT __stdcall CDvdExtractionRun::ErrorThunk(DSLibDvdAudioError error, LONG_PTR user)
{
    return reinterpret_cast<CDvdExtractionRun*>(user)->OnConversionError(error);
}

HRESULT CDvdExtractionRun::OnConversionStarted()
{
    if (m_stopping)
        return S_OK;
    // Log and error count are prepared before m_running is set, as OnConversionError ignores
    // errors until then. With two refused and one too short output the count starts at 3.
    OpenLog();
    m_errors = RefusedCount();
    m_running = true;
    m_view.PostRunEvent(kDvdRunStarted);
    return S_OK;
}

HRESULT CDvdExtractionRun::OnConversionFinished()
{
    m_log.Close();
    if (!m_running)
        return S_OK;
    // Set before the post, so that the page's thread finds the mark when the code arrives.
    m_finishPending = true;
    m_view.PostRunEvent(kDvdRunFinished);
    return S_OK;
}

HRESULT CDvdExtractionRun::OnConversionProgress(const DSLibDvdAudioProgress& progress)
{
    if (!m_running)
        return S_OK;
    {
        std::lock_guard<std::mutex> hold(m_progressLock);
        m_progress = progress;
    }
    // At most one progress code waits in the queue. Further reports only overwrite m_progress, so
    // a slow page skips to the latest figures instead of falling behind.
    if (!m_progressPosted.exchange(true))
        m_view.PostRunEvent(kDvdRunProgress);
    return S_OK;
}

HRESULT CDvdExtractionRun::OnConversionError(const DSLibDvdAudioError& error)
{
    if (!m_running)
        return S_OK;
    // Counted and logged before the skip test, so errors are recorded even when no question is
    // asked.
    ++m_errors;
    m_log.WriteLine(
        FormatModuleString(IDS_DVD_LOG_ERROR, error.jobName, static_cast<unsigned>(error.error), error.errorText));
    if (m_skipErrorMessages)
        return S_OK;
    const CString question = FormatModuleString(IDS_DVD_ERROR_QUESTION, error.jobName,
                                                static_cast<unsigned>(error.error), error.errorText);
    const int answer = m_questions.Ask(question, MB_YESNO | MB_ICONERROR, [this] { return !m_running; });
    // Only Yes lets the converter go on; any other answer aborts.
    return answer == IDYES ? S_OK : E_ABORT;
}

void CDvdExtractionRun::OpenLog()
{
    m_log.Open(m_destination);
    for (const CString& name : m_refused) {
        // A refused name never reached the converter and has no error code of its own, so a fixed
        // one gives its log line the same form as a converter error.
        const HRESULT error = HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME);
        m_log.WriteLine(FormatModuleString(IDS_DVD_LOG_ERROR, name.GetString(), static_cast<unsigned>(error),
                                           SystemText(error).GetString()));
    }
    // 150000000 units of 100 ns make 15 seconds.
    const int minimumSeconds = static_cast<int>(kDvdMinimumSpan / 10000000);
    for (const CString& name : m_tooShort)
        m_log.WriteLine(FormatModuleString(IDS_DVD_LOG_TOO_SHORT, name.GetString(), minimumSeconds));
}

void CDvdExtractionRun::ReportRefusedWithoutRun()
{
    if (RefusedCount() == 0)
        return;
    OpenLog();
    // Closing keeps the log's path, which ShowSummary needs to open the file.
    m_log.Close();
    ShowSummary(RefusedCount());
}

void CDvdExtractionRun::ShowSummary(int errors)
{
    if (errors > 0) {
        // Skipping silences only the summary of errors; a run without errors still shows its
        // completion message.
        if (m_skipErrorMessages)
            return;
        const int answer = ShowMessage(FormatModuleString(IDS_DVD_ERROR_SUMMARY, errors), MB_YESNO | MB_ICONQUESTION);
        const CString log = m_log.GetPath();
        // The path is empty when no log could be created, and then Yes opens nothing.
        if (answer == IDYES && !log.IsEmpty())
            m_view.OpenLog(log);
        return;
    }
    ShowMessage(LoadModuleString(IDS_DVD_COMPLETED), MB_OK | MB_ICONINFORMATION);
}

int CDvdExtractionRun::ShowMessage(LPCSTR text, UINT type)
{
    m_view.SetBusy(true);
    const int answer = m_view.ShowMessage(text, type);
    // Goes back to the run's state as it is now, since the run may have started or ended while the
    // message was showing.
    m_view.SetBusy(m_running);
    return answer;
}

void CDvdExtractionRun::Finish()
{
    // The message box below dispatches timer messages too, so the timer is stopped first to freeze
    // the elapsed time. m_running stays set until the summary is closed.
    m_view.StopStatisticsTimer();
    ShowSummary(m_errors);
    SetRunning(false);
}

void CDvdExtractionRun::ShowProgress()
{
    // Cleared before the copy is taken: a report that comes in after this point posts a new code,
    // so the last figures are not lost.
    m_progressPosted = false;
    if (!m_running)
        return;
    DSLibDvdAudioProgress progress;
    {
        std::lock_guard<std::mutex> hold(m_progressLock);
        progress = m_progress;
    }
    // A name that fills the whole array would have no end when formatted as a string.
    progress.jobName[sizeof(progress.jobName) - 1] = '\0';
    m_view.SetStatisticsText(kDvdCurrentFileLabel,
                             FormatModuleString(IDS_DVD_CURRENT_FILE, progress.jobName,
                                                static_cast<double>(progress.jobOutputSize) / kBytesPerMB,
                                                static_cast<int>(progress.jobIndex) + 1,
                                                static_cast<int>(progress.jobCount)));
    m_view.SetStatisticsText(
        kDvdTotalSizeLabel,
        FormatModuleString(IDS_DVD_SIZE_MB, static_cast<double>(progress.outputSizeSoFar) / kBytesPerMB));
    // The converter's value is divided down to whole percent: 455 becomes 45.
    m_percent = static_cast<int>(progress.overallProgress / 10);
    m_view.SetProgress(m_percent);
}

void CDvdExtractionRun::SetRunning(bool running)
{
    m_running = running;
    m_view.SetBusy(running);
    if (running) {
        // Set before the timer starts, because each tick measures from it. It is the moment the
        // page handles the start, not the worker's report.
        m_startTime = std::chrono::steady_clock::now();
        m_view.StartStatisticsTimer();
        m_view.SetConvertText(LoadModuleString(IDS_DVD_STOP));
    } else {
        m_view.StopStatisticsTimer();
        m_view.SetConvertText(LoadModuleString(IDS_DVD_CONVERT));
    }
    // From here on both directions reset the same fields, so neither a new run nor an idle page
    // shows figures of the last one.
    m_view.EnableInputs(!running);
    m_view.SetProgress(0);
    m_percent = 0;
    m_statistics.Reset();
    m_view.SetStatisticsText(kDvdElapsedLabel, "00:00:00");
    m_view.SetStatisticsText(kDvdRemainingLabel, "00:00:00");
    m_view.SetStatisticsText(kDvdTotalSizeLabel, FormatModuleString(IDS_DVD_SIZE_MB, 0.0));
    m_view.SetStatisticsText(kDvdCurrentFileLabel, "");
    m_view.ShowStatistics(running);
}

LONGLONG CDvdExtractionRun::ElapsedSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_startTime).count();
}
