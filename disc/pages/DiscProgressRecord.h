// What reaches the disc progress dialog on its manager's worker thread:
// progress, report lines, the end, transfer samples turned into rate points
// and the start and stop of the countdown. The worker records them under a
// lock; the dialog's thread takes them in order and shows them.
#pragma once

#include "DiscProgressLogic.h"

#include <KorReportingObject.h>

#include <cstdint>
#include <mutex>
#include <vector>

struct DiscRateEvent
{
    enum Kind {
        Point,    // a rate in KB/s
        Marker,   // the drive reset its rate: a marker in the chart
        Restart,  // a sample without an earlier one: the point count starts again
    };
    Kind kind;
    double kbps;
    int mediaType;    // the medium known when the event came (0 unknown)
    double unitRate;  // its 1x rate in KB/s
};

struct DiscProgressSnapshot
{
    int state = DISC_PROGRESS_RUNNING;
    bool hasProgress = false;  // since the last snapshot
    double current = 0;
    double overall = 0;
    bool remainingKnown = false;
    LONGLONG remaining = 0;
    std::vector<KOR::ReportEntry> newReports;
    std::vector<DiscRateEvent> rateEvents;
    // The countdown's starts (its seconds) and stops (-1), in order.
    std::vector<int> countdownEvents;
};

class DiscProgressRecord
{
public:
    void SetProgress(double current, double overall, const LONGLONG* pRemaining);
    void AddReport(const KOR::ReportEntry& entry);
    // Only a running display ends; the first end stays. Forgets the medium.
    void SetEnd(int state);
    int GetState() const;

    bool IsMediaKnown() const;
    void SetMedia(int mediaType, double unitRate);
    // A transfer sample (done in blocks, the time in 100-ns units).
    void AddTransfer(int64_t done, LONGLONG now, int blockSize);
    void AddMarker();
    void StartCountdown(int seconds);
    void StopCountdown();

    // What came since the last call.
    DiscProgressSnapshot TakeSnapshot();

private:
    void AddRateEvent(DiscRateEvent::Kind kind, double kbps);

    mutable std::mutex m_lock;
    DiscProgressSnapshot m_pending;
    int m_nMediaType = 0;
    double m_dUnitRate = 1.0;
    LONGLONG m_previousTime = 0;
    int64_t m_previousDone = -1;
};
