/*
 * Works out the figures and texts that a disc progress display shows, with no window of its own. A
 * rate sample becomes KB/s in DiscTransferRate, and DiscRateScale then turns it into a chart value
 * and reports only the unit text or maximum that has to change. The scale remembers the highest
 * rate, so within a run the maximum follows the peak and not each single value.
 */
#include "DiscProgressLogic.h"

#include <algorithm>
#include <limits>

namespace {

// The unit texts the chart shows: none set yet, or a string (0 = empty texts).
const int kTextsUnknown = -1;

}  // namespace

void DiscRateScale::SetMedia(int mediaType, double unitRate)
{
    m_nMediaType = mediaType;
    m_dUnitRate = unitRate;
}

// The maximum is left out on purpose of the reset values: it mirrors the range the chart still
// has, and with the highest rate at 0 the next rate above 0 chooses again.
void DiscRateScale::Reset()
{
    m_nMediaType = 0;
    m_dUnitRate = 1.0;
    m_bAxisTexts = false;
    m_dHighest = 0;
    m_nShownText = kTextsUnknown;
}

// Callers must apply the change before they draw the returned value, as the value is in the unit
// that the change sets up.
double DiscRateScale::Scale(double kbps, Change& change)
{
    change = Change();
    auto showTexts = [&](UINT text) {
        if (m_nShownText == static_cast<int>(text))
            return;
        m_nShownText = static_cast<int>(text);
        change.setTexts = true;
        change.unitText = text;
    };
    auto chooseMaximum = [&](double maximum) {
        if (maximum == m_dMaximum)
            return;
        m_dMaximum = maximum;
        change.setRange = true;
        change.maximum = maximum;
    };

    if (m_bSpeedUnits) {
        if (m_nMediaType == 0) {
            showTexts(0);
        } else if (!m_bAxisTexts) {
            // Done once per run, with the first rate whose medium is known; until then the texts
            // are empty.
            m_bAxisTexts = true;
            showTexts(SpeedUnitText(m_nMediaType));
        }
        const double value = m_dUnitRate > 0 ? kbps / m_dUnitRate : kbps;
        if (value > m_dHighest) {
            m_dHighest = value;
            chooseMaximum(SpeedMaximum(value));
        }
        return value;
    }

    if (kbps > m_dHighest) {
        m_dHighest = kbps;
        if (kbps > 1000) {
            showTexts(IDS_DISC_RATE_MBS);
            chooseMaximum(KBsMaximum(kbps));
        } else {
            showTexts(IDS_DISC_RATE_KBS);
            chooseMaximum(1000);
        }
    }
    // A maximum up to 100 can only come from KBsMaximum, so the chart is in MB/s; in KB/s it is
    // 1000. A peak of 3000 KB/s gives maximum 5 and value 2.93, and a later 500 is drawn as 0.49.
    return m_dMaximum > 0 && m_dMaximum <= 100 ? kbps / 1024 : kbps;
}

UINT DiscRateScale::SpeedUnitText(int mediaType)
{
    switch (mediaType) {
    case 17:
    case 19:
        return IDS_DISC_SPEED_BD;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 14:
    case 20:
    case 21:
        return IDS_DISC_SPEED_DVD;
    default:
        return IDS_DISC_SPEED_CD;
    }
}

// The bounds are exclusive and tested from the top: 8 gives 10, exactly 10 still gives 10, and
// anything above 200 gives 500.
double DiscRateScale::SpeedMaximum(double value)
{
    const double steps[][2] = {{200, 500}, {100, 200}, {50, 100}, {20, 50}, {10, 20}, {5, 10}, {2, 5}, {1, 2}};
    for (const auto& step : steps)
        if (value > step[0])
            return step[1];
    return 1;
}

double DiscRateScale::KBsMaximum(double kbps)
{
    const double steps[][2] = {{51200, 100}, {20480, 50}, {10240, 20}, {5120, 10}, {2048, 5}};
    for (const auto& step : steps)
        if (kbps > step[0])
            return step[1];
    return 2;
}

// The step only shrinks. With a width of 400, step 10 becomes 5 at point 30, 5 becomes 2 at point
// 60, and 2 becomes 1 at point 150.
int DiscNextChartStep(int points, int chartWidth, int step)
{
    if (step <= 1 || points < chartWidth * 0.75 / step)
        return step;
    return step > 5 ? 5 : step > 2 ? 2 : 1;
}

bool DiscTransferRate(LONGLONG previousTime, int64_t previousDone, LONGLONG now, int64_t done, int blockSize,
                      double& kbps)
{
    if (previousTime == 0 || previousDone <= 0)
        return false;
    const int64_t bytes = (done - previousDone) * blockSize;
    const LONGLONG elapsed = now - previousTime;
    if (bytes <= 0 || elapsed <= 0)
        return false;
    // 512 blocks of 2048 bytes in 5,000,000 ticks are 1,048,576 bytes in 0.5 s, so 2048 KB/s.
    kbps = static_cast<double>(bytes) / (static_cast<double>(elapsed) / 10000000.0) / 1024;
    return true;
}

bool DiscCountdown::Start(int seconds)
{
    m_nTotal = std::max(seconds, 0);
    m_nRemaining = m_nTotal;
    return m_nTotal > 0;
}

double DiscCountdown::Tick()
{
    if (m_nTotal <= 0)
        return 0;
    --m_nRemaining;
    // For 10 seconds the first tick gives 10. A phase that overruns drives the remainder to 0 and
    // below, and the clamp holds the display at 99.
    return std::clamp(100.0 - 100.0 * m_nRemaining / m_nTotal, 0.0, 99.0);
}

double DiscClampPercent(double percent)
{
    return std::clamp(percent, 0.0, 100.0);
}

int DiscBarPosition(double percent)
{
    return static_cast<int>(DiscClampPercent(percent) * 100);
}

CString DiscBarText(double percent)
{
    CString text;
    text.Format("%.0f %%", DiscClampPercent(percent));
    return text;
}

CString DiscOwnerCaption(double overall, LPCSTR savedCaption)
{
    CString text;
    // The cast cuts the fraction off while DiscBarText rounds, so 99.6 reads 99% here and 100 % on
    // the bar.
    text.Format("(%i%%) %s", static_cast<int>(DiscClampPercent(overall)), savedCaption);
    return text;
}

bool DiscRemainingKnown(const LONGLONG* pRemaining)
{
    // Both ends of the LONGLONG range stand for an unknown time, as does a null pointer.
    return pRemaining != nullptr && *pRemaining != std::numeric_limits<LONGLONG>::max() &&
           *pRemaining != std::numeric_limits<LONGLONG>::min();
}

DiscCloseAction DiscCloseActionOf(int state)
{
    switch (state) {
    case DISC_PROGRESS_RUNNING:
        return DiscCloseAction::AskToCancel;
    case DISC_PROGRESS_COMPLETED:
        return DiscCloseAction::EndWithOk;
    default:
        return DiscCloseAction::EndWithCancel;
    }
}
