// What the conversion progress dialog shows, kept apart from its window:
// the workers put progress, report lines and the end of the run in here
// under a lock, and the user-interface thread takes a snapshot to show.
#pragma once

#include "KorProgressCloseAction.h"
#include "KorReportingObject.h"

#include <afx.h>

#include <mutex>
#include <vector>

enum DSGDialogState : int {
    DSG_STATE_RUNNING = 0,
    DSG_STATE_ENDED = 1,  // cancelled, or ended by the user
    DSG_STATE_COMPLETED = 2,
};

// What the Cancel/Close button does in a state.
using DSGCloseAction = KorProgressCloseAction;

struct DSGProgressSnapshot
{
    int state = DSG_STATE_RUNNING;
    int currentPos = 0;  // 0 ... 10000
    int overallPos = 0;
    CString currentText;
    CString overallText;
    CString remainingText;
    CString ownerCaption;                      // empty before the first progress
    std::vector<KOR::ReportEntry> newReports;  // since the last snapshot
};

class CDSGTaskProgressModel
{
public:
    // The current task's percent: 1 ... 100.
    static double ClampCurrent(double percent);
    // The overall percent: 1 ... 99 until completed, then up to 100.
    static double ClampOverall(double percent, bool completed);
    // "%.0f %%".
    static CString BarText(double percent);
    // The remaining time as hours, minutes and seconds: the one given when
    // known (a negative one as 0), else estimated from the elapsed time;
    // "--" while nothing is done yet.
    static CString RemainingText(double rawOverall, const LONGLONG* remaining, LONGLONG elapsed);
    // "(42%) Caption".
    static CString OwnerCaption(double overall, LPCSTR savedCaption);
    static DSGCloseAction CloseAction(int state);

    void SetSavedCaption(LPCSTR caption);
    const CString& GetSavedCaption() const { return m_strSavedCaption; }

    // From any thread.
    void SetProgress(double current, double overall, const LONGLONG* remaining, LONGLONG elapsed);
    void AddReport(const KOR::ReportEntry& entry);
    void SetState(int state);
    int GetState() const;

    // On the user-interface thread: the figures now and the report lines
    // that came since the last call.
    DSGProgressSnapshot TakeSnapshot();

private:
    mutable std::mutex m_lock;
    CString m_strSavedCaption;
    DSGProgressSnapshot m_view;
};
