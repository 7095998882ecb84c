// Objects that keep timestamped report entries and pass reports, progress
// and the end of a run on to their observers.
#pragma once

#include <afx.h>

#include <mutex>
#include <vector>

namespace KOR {

// The kind of a report entry: the icon of its line in the progress dialogs' logs.
enum ReportKind : int {
    ReportCompletedWithErrors = 0,
    ReportInformation = 1,
    ReportError = 2,
    ReportDetail = 3,
    ReportCompleted = 4,
};

struct ReportEntry
{
    int kind;
    FILETIME time;  // UTC, when the entry was added
    CString text;
};

class ReportingObject
{
public:
    ReportingObject(const ReportingObject&) = delete;
    ReportingObject& operator=(const ReportingObject&) = delete;

    // What observers receive; each does nothing here.
    virtual void OnReport(const ReportEntry& entry);
    virtual void OnProgress(double current, double second);
    virtual void OnStepStarted(int value);
    virtual void OnStepEnded();
    virtual void OnCompleted();
    virtual void OnCancelled(int taskNumber);
    virtual void OnFailed(int taskNumber, int taskState);

    // E_INVALIDARG when the observer is listed already.
    HRESULT AddObserver(ReportingObject* pObserver);

    // Keeps the entry (stamped now), then gives a copy to every observer, in order.
    void AddReport(LPCSTR text, int kind);
    void AddReportFromResource(UINT nID, int kind);
    void BroadcastProgress(double current, double second);
    void BroadcastStepStarted(int value);
    void BroadcastStepEnded();

    // One line per entry: local date and time, a blank and the text. With an
    // empty path a save dialog asks for the file; a file that cannot be made is skipped.
    void SaveReportLog(LPCSTR path);

    std::vector<ReportEntry> GetReports() const;

protected:
    ReportingObject() = default;
    ~ReportingObject() = default;

private:
    void KeepEntry(const ReportEntry& entry);
    std::vector<ReportingObject*> Observers() const;

    mutable std::mutex m_lock;
    std::vector<ReportEntry> m_reports;
    std::vector<ReportingObject*> m_observers;
};

}  // namespace KOR
