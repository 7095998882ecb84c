// One run of the batch encoder as a task of the conversion progress dialog:
// it receives the encoder's reports on the encoder's worker, turns them into
// report lines, progress and error questions, and writes the encoding log.
#pragma once

// The framework's headers go before the media headers.
#include <afxwin.h>

#include "BEBatchEncoder.h"
#include "EncodingLog.h"
#include "KorTask.h"

#include <mutex>
#include <vector>

// Whether and where the encoding log is written.
struct DSGTaskLogSettings
{
    bool enabled = false;
    CString folder;          // the program's folder
    CString fallbackFolder;  // the user's data folder

    // "Settings"/"EncodingLog" of the profile (default off) and the two folders.
    static DSGTaskLogSettings FromProfile();
};

class CDSGTask : public KOR::Task
{
public:
    // Becomes the encoder's progress, finished and error receiver (progress
    // every 300 ms). The encoder is not owned.
    explicit CDSGTask(CDSLibBatchEncoder* pEncoder, DSGTaskLogSettings logSettings = DSGTaskLogSettings::FromProfile());
    ~CDSGTask() override;

    // Starts the encoder and waits for its end: 1 when cancelled or when
    // errors occurred, else the result of the start (or its failure).
    int Execute() override;
    // Stops the encoder (from the thread that cancels the manager).
    HRESULT Cancel() override;

    virtual HRESULT OnEncoderProgress(BEProgressInfo info);
    virtual HRESULT OnEncodingFinished(HRESULT result);
    virtual HRESULT OnEncoderError(BEErrorInfo info);

    CDSLibBatchEncoder* GetEncoder() const { return m_pEncoder; }
    // The output of the job in progress that this run wrote: its file and
    // the split parts "name(2).ext"... Empty when no job is in progress, so
    // a file of a job that ended is never offered for deletion; files of
    // earlier runs under the same names are not offered either.
    std::vector<CString> GetIncompleteFiles() const;
    CString GetCurrentFile() const;
    int GetLastPass() const;
    bool IsFinished() const;
    const CEncodingLog& GetLog() const { return m_log; }
    // The number of jobs and the 1-based number of the job in progress.
    int GetJobCount() const { return m_nJobCount; }
    int GetJobNumber() const;

    // Encoder errors of the current run, counted for the whole process.
    static int GetErrorCount();

    // How long a cancelled run waits for the encoder to end.
    static constexpr DWORD kCancelWaitMs = 30000;

private:
    void WriteRow(const CString& file, const FILETIME& now);
    void WriteLogLine(LPCSTR text);
    void ReportLogFailure();

    CDSLibBatchEncoder* m_pEncoder;
    DSGTaskLogSettings m_logSettings;
    CEncodingLog m_log;
    bool m_bLogFailureReported = false;
    int m_nJobCount = 0;

    mutable std::recursive_mutex m_lock;  // the encoder's callbacks and the state below
    CString m_strCurrentFile;
    CString m_strIncompleteFile;  // the destination of the job in progress
    long m_nIncompleteJob = -1;   // that job's index
    int m_nLastPass = 0;
    int m_nJobNumber = 1;
    bool m_bFinished = false;
    FILETIME m_ftFileStart = {};
    FILETIME m_ftRunStart = {};
};
