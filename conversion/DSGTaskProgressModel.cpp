/*
 * Turns raw progress figures into bar positions and finished strings at the moment they are
 * reported, so that the reader only has to copy them. SetProgress passes the percentages through
 * the static helpers and stores the results in m_view, which also collects the report lines and
 * the state. SetState(DSG_STATE_COMPLETED) has to come before the last SetProgress, or the overall
 * figure stays at 99.
 */
#include "DSGTaskProgressModel.h"

#include "KorTimeText.h"

#include <algorithm>
#include <limits>

namespace {

// A remaining time with this value counts as not given; other negative values are given ones.
constexpr LONGLONG kUnknown = std::numeric_limits<LONGLONG>::min();

int BarPosition(double percent)
{
    // Hundredths of a percent, rounded to the nearest: 33.333 gives 3333 and 100 gives 10000.
    return static_cast<int>(percent * 100 + 0.5);
}

}  // namespace

double CDSGTaskProgressModel::ClampCurrent(double percent)
{
    return std::min(100.0, std::max(1.0, percent));
}

double CDSGTaskProgressModel::ClampOverall(double percent, bool completed)
{
    return std::min(completed ? 100.0 : 99.0, std::max(1.0, percent));
}

CString CDSGTaskProgressModel::BarText(double percent)
{
    CString text;
    text.Format("%.0f %%", percent);
    return text;
}

CString CDSGTaskProgressModel::RemainingText(double rawOverall, const LONGLONG* remaining, LONGLONG elapsed)
{
    // Nothing done yet gives no estimate.
    if (rawOverall <= 0)
        return "--";
    // Without a given time, 25 percent done after 60 seconds leaves 60 * (100 / 25 - 1) = 180
    // seconds.
    LONGLONG left = 0;
    if (remaining != nullptr && *remaining != kUnknown)
        left = *remaining;
    else
        left = static_cast<LONGLONG>(static_cast<double>(elapsed) * (100 / rawOverall - 1));
    char text[KOR_DURATION_TEXT_SIZE];
    return KorFormatDuration(text, std::max<LONGLONG>(0, left), KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME);
}

CString CDSGTaskProgressModel::OwnerCaption(double overall, LPCSTR savedCaption)
{
    CString caption;
    // The cast cuts the fraction off where BarText rounds: 42.7 reads 42 here and 43 there.
    caption.Format("(%i%%) %s", static_cast<int>(overall), savedCaption);
    return caption;
}

DSGCloseAction CDSGTaskProgressModel::CloseAction(int state)
{
    switch (state) {
    case DSG_STATE_COMPLETED:
        return DSGCloseAction::EndWithOk;
    case DSG_STATE_ENDED:
        return DSGCloseAction::EndWithCancel;
    default:
        return DSGCloseAction::AskToCancel;
    }
}

void CDSGTaskProgressModel::SetSavedCaption(LPCSTR caption)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_strSavedCaption = caption;
}

void CDSGTaskProgressModel::SetProgress(double current, double overall, const LONGLONG* remaining, LONGLONG elapsed)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const bool completed = m_view.state == DSG_STATE_COMPLETED;
    const double shownCurrent = ClampCurrent(current);
    const double shownOverall = ClampOverall(overall, completed);
    m_view.currentPos = BarPosition(shownCurrent);
    m_view.overallPos = BarPosition(shownOverall);
    m_view.currentText = BarText(shownCurrent);
    m_view.overallText = BarText(shownOverall);
    // The raw percentage goes in, since the clamped one is at least 1 and would hide that nothing
    // is done yet.
    m_view.remainingText = RemainingText(overall, remaining, elapsed);
    m_view.ownerCaption = OwnerCaption(shownOverall, m_strSavedCaption);
}

void CDSGTaskProgressModel::AddReport(const KOR::ReportEntry& entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_view.newReports.push_back(entry);
}

void CDSGTaskProgressModel::SetState(int state)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_view.state = state;
}

int CDSGTaskProgressModel::GetState() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_view.state;
}

DSGProgressSnapshot CDSGTaskProgressModel::TakeSnapshot()
{
    std::lock_guard<std::mutex> hold(m_lock);
    DSGProgressSnapshot snapshot = m_view;
    // Clearing under the same lock as the copy keeps a line from being lost or shown twice.
    m_view.newReports.clear();
    return snapshot;
}
