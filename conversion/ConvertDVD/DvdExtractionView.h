// What the extraction run needs of its page's window. The page implements it
// on its user-interface thread; only PostRunEvent is called from other threads.
#pragma once

#include "ConvertDvdForm2Timers.h"

#include <afx.h>

// The labels of the run's statistics.
inline constexpr UINT kDvdElapsedLabel = 1376;
inline constexpr UINT kDvdRemainingLabel = 1377;
inline constexpr UINT kDvdTotalSizeLabel = 1381;
inline constexpr UINT kDvdCurrentFileLabel = 1383;

// The period of the page's statistics timer (kDvdStatisticsTimer).
inline constexpr UINT kDvdStatisticsPeriodMs = 1000;

// The codes that the run posts to the page's thread.
enum : WPARAM {
    kDvdRunStarted = 1,
    kDvdRunProgress,
    kDvdRunQuestion,
    kDvdRunFinished,
};

class IDvdExtractionView
{
public:
    virtual ~IDvdExtractionView() = default;

    // Labels 1376, 1377, 1381 and 1383.
    virtual void SetStatisticsText(UINT controlId, LPCSTR text) = 0;
    virtual void SetProgress(int percent) = 0;
    // The "&Convert" button's text.
    virtual void SetConvertText(LPCSTR text) = 0;
    // The title grid, the format list, the quality slider and the
    // destination and source edits.
    virtual void EnableInputs(bool enable) = 0;
    // The eight statistics controls 1376 to 1383.
    virtual void ShowStatistics(bool show) = 0;
    // A message box: the button pressed.
    virtual int ShowMessage(LPCSTR text, UINT type) = 0;
    // Set while the run goes or shows a message: the program must not close
    // then, as a message's loop would let it destroy the page under the run.
    virtual void SetBusy(bool busy) = 0;
    // Shows the log to the user (OpenDvdRunLog).
    virtual void OpenLog(LPCSTR path) = 0;
    // Timer kDvdStatisticsTimer every kDvdStatisticsPeriodMs; the page calls
    // CDvdExtractionRun::OnStatisticsTimer.
    virtual void StartStatisticsTimer() = 0;
    virtual void StopStatisticsTimer() = 0;
    // Stops the preview player.
    virtual void StopPreview() = 0;
    // Remembers the destination folder ("Dvd2DstPath").
    virtual void StoreDestination(LPCSTR path) = 0;
    // From any thread: has the page's thread call CDvdExtractionRun::OnRunEvent
    // with the code (a posted message); false when the window is gone.
    virtual bool PostRunEvent(WPARAM code) = 0;
};

// Notepad with the log, shown normally.
void OpenDvdRunLog(LPCSTR path);
