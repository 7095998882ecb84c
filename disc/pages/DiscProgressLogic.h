// What the disc progress dialog works out without its window: the rate
// chart's unit and scale, its horizontal step, the transfer rate between two
// samples, the time-based countdown of a phase without progress, the texts
// of the bars and the owner's caption, and what Cancel/Close does.
#pragma once

#include <afx.h>

#include <KorProgressCloseAction.h>

#include <cstdint>

enum DiscProgressState : int {
    DISC_PROGRESS_RUNNING = 0,
    DISC_PROGRESS_CANCELLED = 1,  // also a failed task, or one the user stopped
    DISC_PROGRESS_COMPLETED = 2,
};

using DiscCloseAction = KorProgressCloseAction;

// The strings of the chart's unit texts.
const UINT IDS_DISC_RATE_KBS = 30223;
const UINT IDS_DISC_RATE_MBS = 30224;
const UINT IDS_DISC_SPEED_CD = 30240;
const UINT IDS_DISC_SPEED_DVD = 30241;
const UINT IDS_DISC_SPEED_BD = 32802;

// Turns rates in KB/s into what the chart shows: multiples of the medium's
// 1x rate, or KB/s and MB/s, and picks the chart's maximum.
class DiscRateScale
{
public:
    // What the chart is to change for a value.
    struct Change
    {
        bool setTexts = false;
        UINT unitText = 0;  // with setTexts: the unit's string, 0 for three empty texts
        bool setRange = false;
        double maximum = 0;  // with setRange: series 0 runs from 0 to it
    };

    explicit DiscRateScale(bool speedUnits) : m_bSpeedUnits(speedUnits) {}

    // The medium learned from the drive (type code and 1x rate in KB/s).
    void SetMedia(int mediaType, double unitRate);
    // Forgets the medium, the unit texts and the highest rate, for a new run.
    void Reset();
    // The chart's texts were set from outside: the next unit text is set again.
    void ForgetTexts() { m_nShownText = -1; }
    // The value the chart shows for a rate in KB/s.
    double Scale(double kbps, Change& change);

    int GetMediaType() const { return m_nMediaType; }

    // The unit text of a media type code in speed units.
    static UINT SpeedUnitText(int mediaType);
    // The chart's maximum for a value in speed units, or for KB/s.
    static double SpeedMaximum(double value);
    static double KBsMaximum(double kbps);

private:
    bool m_bSpeedUnits;
    int m_nMediaType = 0;
    double m_dUnitRate = 1.0;
    bool m_bAxisTexts = false;
    double m_dHighest = 0;
    double m_dMaximum = 0;  // the last choice; 0 before the first
    int m_nShownText = -1;  // the unit string shown, 0 for empty texts, -1 before the first
};

// The chart's horizontal step after a point: 10, 5, 2, 1 pixels as the
// points fill three quarters of its width.
int DiscNextChartStep(int points, int chartWidth, int step);

// The rate in KB/s between a previous sample and now (times in 100-ns
// units, done in blocks). False when there is no earlier sample (its time
// 0 or done not above 0), no bytes or no time between the two.
bool DiscTransferRate(LONGLONG previousTime, int64_t previousDone, LONGLONG now, int64_t done, int blockSize,
                      double& kbps);

// The current task's progress while a phase of known length reports none.
class DiscCountdown
{
public:
    // False for a length that is not above 0: nothing to count down.
    bool Start(int seconds);
    void Stop() { m_nTotal = 0; }
    bool IsRunning() const { return m_nTotal > 0; }
    // One second passed: the percent done, at most 99.
    double Tick();

private:
    int m_nTotal = 0;
    int m_nRemaining = 0;
};

// The bars' figures: percent clamped to 0 ... 100, the position (x 100) and the text.
double DiscClampPercent(double percent);
int DiscBarPosition(double percent);
CString DiscBarText(double percent);
// "(42%) Caption".
CString DiscOwnerCaption(double overall, LPCSTR savedCaption);
// Whether a remaining time from the manager is known.
bool DiscRemainingKnown(const LONGLONG* pRemaining);
DiscCloseAction DiscCloseActionOf(int state);
