/*
 * Runs the batch encoder to its end by polling, while the encoder's callbacks feed the same task.
 * Execute starts the encoder and looks at intervals for a cancel or for the finished flag, which
 * OnEncodingFinished sets. The free callbacks turn the user value back into the task pointer that
 * the constructor registered, and drop progress and errors after a cancel. Log rows lag one file
 * behind: a row is written when the next file name or the end arrives. m_lock guards the state
 * shared between the threads.
 */
#include "DSGTask.h"

#include "ConversionProfileKeys.h"
#include "KorAppData.h"
#include "KorAppHelpers.h"
#include "KORFileTool.h"
#include "TaskProgressResource.h"

#include <shlobj.h>

#include <atomic>

namespace {

// Reset by the constructor of each task, raised in ErrorCallback and read by Execute; atomic
// because these may run on different threads.
std::atomic<int> g_nEncoderErrors{0};

// How often Execute looks at the encoder.
constexpr DWORD kPollMs = 300;
constexpr DWORD kAfterCancelMs = 200;
// The most split parts looked for beside an output file.
constexpr int kMaxParts = 1000;
// How much earlier than the run's start a file it wrote may be stamped: file
// times come from a coarser clock, on some volumes in steps of 2 seconds.
constexpr LONGLONG kFileTimeSlack = 2 * 10000000LL;

// Joins the two halves into one count of 100-nanosecond units, so that times can be subtracted and
// compared as plain numbers.
LONGLONG Ticks(const FILETIME& time)
{
    return static_cast<LONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// "name(n).ext" beside "name.ext".
CString PartName(const CString& path, int part)
{
    // A dot before the last backslash belongs to a folder, so the number then goes at the end:
    // "D:\a.b\film" has its dot at 4 and its backslash at 6, and part 2 is "D:\a.b\film(2)".
    const int slash = path.ReverseFind('\\');
    int dot = path.ReverseFind('.');
    if (dot <= slash)
        dot = path.GetLength();
    CString name;
    name.Format("%s(%d)%s", static_cast<LPCSTR>(path.Left(dot)), part, static_cast<LPCSTR>(path.Mid(dot)));
    return name;
}

// Whether the file exists and was written at or after the time.
bool WrittenSince(const CString& path, LONGLONG since)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) && Ticks(data.ftLastWriteTime) >= since;
}

HRESULT ProgressCallback(BEProgressInfo info, LONG_PTR user)
{
    auto* pTask = reinterpret_cast<CDSGTask*>(user);
    if (pTask == nullptr)
        return E_INVALIDARG;
    if (pTask->IsCancelRequested())
        return S_OK;
    return pTask->OnEncoderProgress(info);
}

HRESULT FinishedCallback(HRESULT result, LONG_PTR user)
{
    auto* pTask = reinterpret_cast<CDSGTask*>(user);
    return pTask != nullptr ? pTask->OnEncodingFinished(result) : E_INVALIDARG;
}

HRESULT ErrorCallback(BEErrorInfo info, LONG_PTR user)
{
    auto* pTask = reinterpret_cast<CDSGTask*>(user);
    if (pTask == nullptr)
        return E_INVALIDARG;
    if (pTask->IsCancelRequested())
        return S_OK;
    // Counted before the user is asked, so Execute reports errors even when the answer is to go
    // on.
    ++g_nEncoderErrors;
    return pTask->OnEncoderError(info);
}

}  // namespace

DSGTaskLogSettings DSGTaskLogSettings::FromProfile()
{
    DSGTaskLogSettings settings;
    CWinApp* pApp = AfxGetApp();
    settings.enabled = pApp != nullptr && pApp->GetProfileInt(kKorSettingsSection, kConvertEncodingLogKey, 0) != 0;
    if (settings.enabled) {
        settings.folder = GetExeFolder();
        settings.fallbackFolder = KorGetAppDataFolder(CSIDL_APPDATA, TRUE, TRUE);
    }
    return settings;
}

CDSGTask::CDSGTask(CDSLibBatchEncoder* pEncoder, DSGTaskLogSettings logSettings)
    : m_pEncoder(pEncoder), m_logSettings(std::move(logSettings))
{
    g_nEncoderErrors = 0;
    if (m_pEncoder == nullptr)
        return;
    const LONG_PTR self = reinterpret_cast<LONG_PTR>(this);
    m_pEncoder->SetProgressCallback(ProgressCallback, self);
    m_pEncoder->SetFinishedCallback(FinishedCallback, self);
    m_pEncoder->SetErrorCallback(ErrorCallback, self);
    m_pEncoder->SetProgressInterval(3);
    // Taken once, here: jobs added to the encoder later do not change the count.
    m_nJobCount = static_cast<int>(m_pEncoder->GetJobCount());
}

CDSGTask::~CDSGTask()
{
    if (m_pEncoder == nullptr)
        return;
    // The encoder outlives the task: it must not call a deleted one.
    m_pEncoder->Stop();
    m_pEncoder->SetProgressCallback(nullptr, 0);
    m_pEncoder->SetFinishedCallback(nullptr, 0);
    m_pEncoder->SetErrorCallback(nullptr, 0);
}

int CDSGTask::GetErrorCount()
{
    return g_nEncoderErrors;
}

int CDSGTask::Execute()
{
    if (m_pEncoder == nullptr)
        return E_INVALIDARG;
    {
        // Reset before Start, because the encoder may call back as soon as it runs; a later reset
        // could wipe out its finished flag and leave the loop below waiting.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_bFinished = false;
        GetSystemTimeAsFileTime(&m_ftRunStart);
    }
    const HRESULT started = m_pEncoder->Start();
    if (FAILED(started))
        return g_nEncoderErrors > 0 ? static_cast<int>(KOR::TaskCompletedWithErrors) : started;
    for (;;) {
        Sleep(kPollMs);
        // Tested before the finished flag, so a run that was cancelled and also ended within one
        // interval counts as cancelled.
        if (IsCancelRequested()) {
            Sleep(kAfterCancelMs);
            // A cancel that came before the encoder's worker ran was not seen by it.
            m_pEncoder->Stop();
            // The unsigned difference stays right when the tick count wraps to 0 during the wait.
            const DWORD begin = GetTickCount();
            while (m_pEncoder->GetState() != BE_STATE_ENDED && GetTickCount() - begin < kCancelWaitMs)
                Sleep(50);
            if (m_pEncoder->GetState() != BE_STATE_ENDED)
                AddReport(FormatModuleString(IDS_DSG_ENCODER_NOT_STOPPED, static_cast<int>(kCancelWaitMs / 1000)),
                          KOR::ReportError);
            return KOR::TaskCompletedWithErrors;
        }
        if (IsFinished())
            break;
    }
    return g_nEncoderErrors > 0 ? static_cast<int>(KOR::TaskCompletedWithErrors) : started;
}

HRESULT CDSGTask::Cancel()
{
    Sleep(20);
    {
        // Clearing the current file keeps a late finish from logging a row for it.
        // m_strIncompleteFile is left alone, because GetIncompleteFiles needs it after the cancel.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_nLastPass = 0;
        m_strCurrentFile.Empty();
    }
    return m_pEncoder != nullptr ? m_pEncoder->Stop() : S_FALSE;
}

HRESULT CDSGTask::OnEncoderProgress(BEProgressInfo info)
{
    // The name may fill the whole array; info is a copy, so ending it here does not touch the
    // encoder's data.
    info.destinationFile[sizeof(info.destinationFile) - 1] = '\0';
    {
        // The lock is recursive, so getters such as GetCurrentFile can still be called on this
        // thread while AddReport runs below.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        // Compared with the last report, so a pass or a file is announced once and not at each
        // progress call. Pass -1 is shown as pass 1 of 1.
        const bool passChanged = info.pass != m_nLastPass;
        const bool fileChanged = m_strCurrentFile != info.destinationFile;
        if (passChanged) {
            if (info.pass == -1)
                AddReport(FormatModuleString(IDS_DSG_ENCODING_PASS, 1, 1), KOR::ReportInformation);
            else
                AddReport(FormatModuleString(IDS_DSG_ENCODING_PASS, info.pass, info.passCount), KOR::ReportInformation);
            m_nLastPass = info.pass;
        }
        if (fileChanged) {
            // A new name means that the previous file is done. Its row must be written before
            // m_ftFileStart is overwritten below, or its duration would come out as 0.
            if (!m_strCurrentFile.IsEmpty())
                WriteRow(m_strCurrentFile, now);
            else if (m_logSettings.enabled && !m_log.IsOpen() && !m_bLogFailureReported) {
                // The log is opened with the first file of the run, and not tried again once a
                // failure was reported.
                SYSTEMTIME local;
                GetLocalTime(&local);
                if (!m_log.Open(m_logSettings.folder, m_logSettings.fallbackFolder, local))
                    ReportLogFailure();
            }
            m_ftFileStart = now;
            // An index beyond the known jobs leaves the number as it was, so it cannot pass the
            // job count.
            if (m_nJobCount >= info.jobIndex + 1)
                m_nJobNumber = info.jobIndex + 1;
            m_strCurrentFile = info.destinationFile;
            m_strIncompleteFile = m_strCurrentFile;
            m_nIncompleteJob = info.jobIndex;
        }
        // The writing line names the file this record is about.
        if ((passChanged || fileChanged) && (info.pass == info.passCount || info.pass == -1))
            AddReport(FormatModuleString(IDS_DSG_WRITING_TO, static_cast<LPCSTR>(m_strCurrentFile)),
                      KOR::ReportInformation);
    }
    // Sent after the lock is released; 455 permille become 45.5 percent.
    BroadcastProgress(info.overallPermille / 10.0, info.jobPermille / 10.0);
    return S_OK;
}

HRESULT CDSGTask::OnEncodingFinished(HRESULT)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const bool cancelled = IsCancelRequested();
    // No further file name follows the last file, so its row is written here.
    if (!cancelled && !m_strCurrentFile.IsEmpty()) {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        WriteRow(m_strCurrentFile, now);
    }
    // After a cancel the file in progress stays known, for its deletion.
    if (!cancelled)
        m_strIncompleteFile.Empty();
    // Set after the last row is written: Execute may return as soon as it sees the flag.
    m_bFinished = true;
    m_strCurrentFile.Empty();
    m_nLastPass = 0;
    return S_OK;
}

// The log gets errorText before the question, the report list gets message after the answer.
// Cancel returns E_ABORT to the encoder, other answers S_OK.
HRESULT CDSGTask::OnEncoderError(BEErrorInfo info)
{
    info.errorText[sizeof(info.errorText) - 1] = '\0';
    info.message[sizeof(info.message) - 1] = '\0';
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        WriteLogLine(info.errorText);
    }
    // Asked without the lock: the user-interface thread may need it meanwhile.
    const int answer = MessageBox(FormatModuleString(IDS_DSG_ERROR_QUESTION, info.errorText),
                                  MB_ICONWARNING | MB_OKCANCEL);
    AddReport(info.message, KOR::ReportError);
    return answer == IDCANCEL ? E_ABORT : S_OK;
}

std::vector<CString> CDSGTask::GetIncompleteFiles() const
{
    CString file;
    long job = -1;
    LONGLONG since = 0;
    {
        // The state is copied under the lock, and the slower file checks then run without it.
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        file = m_strIncompleteFile;
        job = m_nIncompleteJob;
        since = Ticks(m_ftRunStart) - kFileTimeSlack;
    }
    std::vector<CString> files;
    // Between two jobs the last reported file may already be whole.
    if (file.IsEmpty() || (m_pEncoder != nullptr && m_pEncoder->GetFinishedJobCount() > job))
        return files;
    // The same names may hold the finished files of earlier runs: only what
    // this run wrote is its own.
    if (WrittenSince(file, since))
        files.push_back(file);
    // The search ends at the first missing number, but an older part does not end it: with an old
    // (2), a new (3) and no (4), only (3) is added.
    for (int part = 2; part <= kMaxParts && FileExists(PartName(file, part)); ++part)
        if (WrittenSince(PartName(file, part), since))
            files.push_back(PartName(file, part));
    return files;
}

CString CDSGTask::GetCurrentFile() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_strCurrentFile;
}

int CDSGTask::GetLastPass() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nLastPass;
}

bool CDSGTask::IsFinished() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bFinished;
}

int CDSGTask::GetJobNumber() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nJobNumber;
}

// The duration runs from m_ftFileStart, so the call must come while that still belongs to this
// file, and with m_lock held.
void CDSGTask::WriteRow(const CString& file, const FILETIME& now)
{
    if (m_log.IsOpen() && !m_log.WriteRow(file, Ticks(now) - Ticks(m_ftFileStart), CKORFileTool::GetFileSize(file)))
        ReportLogFailure();
}

void CDSGTask::WriteLogLine(LPCSTR text)
{
    if (m_log.IsOpen() && !m_log.WriteLine(text))
        ReportLogFailure();
}

void CDSGTask::ReportLogFailure()
{
    if (m_bLogFailureReported)
        return;
    // Set before the report is added, so a log that keeps failing is reported once per task. If
    // the log did not open, the report names the configured folder instead of a path.
    m_bLogFailureReported = true;
    const CString path = m_log.IsOpen() ? m_log.GetPath() : CString(m_logSettings.folder);
    AddReport(FormatModuleString(IDS_DSG_LOG_WRITE_FAILED, static_cast<LPCSTR>(path)), KOR::ReportError);
}
