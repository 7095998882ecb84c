// The converter's error and progress reports.
#include "DSLibDvdAudioEncoder.h"

#include "IAudioWriterControl.h"

#include <strsafe.h>

#include <algorithm>

namespace {

// Thousandths of a whole, within 0 and 1000; 0 for a whole that is not positive.
LONG Thousandths(LONGLONG part, LONGLONG whole)
{
    // Also keeps the division below from dividing by zero.
    if (whole <= 0)
        return 0;
    // Working in double keeps the product from overflowing for long media. The fraction is cut
    // off, so 1 of 3 gives 333.
    const double value = static_cast<double>(part) * 1000.0 / static_cast<double>(whole);
    return static_cast<LONG>(std::clamp(value, 0.0, 1000.0));
}

// The array's size is deduced from the field, and a longer text is cut to N - 1 characters and
// still terminated.
template <size_t N>
void CopyName(char (&field)[N], const std::string& text)
{
    StringCchCopyA(field, N, text.c_str());
}

}  // namespace

// The callback's result goes back unchanged for the caller to act on. A success code passed as the
// error is not reported.
HRESULT CDSLibDvdAudioEncoder::ReportError(HRESULT error, LPCSTR message, LONG jobIndex, const DSLibDvdAudioJob& job,
                                           LONG itemIndex)
{
    const auto callback = m_errorCallback.Get();
    if (!FAILED(error) || !callback.function)
        return S_OK;
    // Zeroed first, so the item fields stay empty when itemIndex is -1 and GetItem returns null.
    DSLibDvdAudioError record = {};
    record.error = error;
    AMGetErrorTextA(error, record.errorText, sizeof(record.errorText));
    StringCchCopyA(record.message, sizeof(record.message), message);
    CopyName(record.jobName, job.destination);
    record.jobIndex = jobIndex;
    record.itemIndex = itemIndex;
    if (const DSLibDvdAudioItem* item = job.GetItem(itemIndex)) {
        CopyName(record.itemName, item->sourcePath);
        record.itemRefused = item->refused;
        record.itemIsDvd = item->sourceKind == DSLIB_SOURCE_DVD_VIDEO ? 1 : 0;
        record.itemTitle = item->title;
        record.itemSecondNumber = item->secondNumber;
    }
    return callback.function(record, callback.user);
}

// Queries the graph and the writer before taking m_lockA, updates m_progress under it, and calls
// the callback after releasing it.
void CDSLibDvdAudioEncoder::ReportProgress(LONG jobIndex, LONG itemIndex, bool itemComplete)
{
    // The zeros stand when the graph offers no seeking, which leads to the fallback on the item's
    // span below.
    LONGLONG current = 0, stop = 0, duration = 0;
    if (IMediaSeeking* seeking = m_graph.GetMediaSeeking()) {
        seeking->GetCurrentPosition(&current);
        seeking->GetStopPosition(&stop);
        seeking->GetDuration(&duration);
    }
    ComPtr<IAudioWriterControl> control;
    if (m_writer)
        m_writer.As(IID_IAudioWriterControl, control);
    LONGLONG outputSize = 0;
    if (control)
        control->GetOutputSize(&outputSize);

    // Copies taken under the lock, so the callback can run for long without holding up other users
    // of m_lockA.
    DSLibDvdAudioProgress record;
    CDSLibCallback<DSLibDvdAudioProgressCallback>::Call callback;
    {
        CAutoLock lock(m_lockA);
        DSLibDvdAudioProgress& progress = m_progress;
        const DSLibDvdAudioJob& job = m_jobs[jobIndex];
        progress.jobIndex = jobIndex;
        progress.itemIndex = itemIndex;
        if (control) {
            m_jobs[jobIndex].outputSize = outputSize;
            progress.jobOutputSize = outputSize;
            // Summed afresh on each report, since the current job's size is replaced rather than
            // increased.
            progress.outputSizeSoFar = 0;
            for (LONG index = 0; index <= jobIndex; ++index)
                progress.outputSizeSoFar += m_jobs[index].outputSize;
        }
        CopyName(progress.jobName, job.destination);
        const DSLibDvdAudioItem* item = job.GetItem(itemIndex);
        CopyName(progress.itemName, item ? item->sourcePath : std::string());
        // Without a writer that seeks, the graph knows no duration: the item's span.
        const LONGLONG span = item ? item->end - item->begin : 0;
        if (duration <= 0)
            duration = span;
        if (itemComplete && duration > 0)
            current = duration;

        // A complete item counts its whole span, as the earlier items do,
        // however much shorter its media is.
        LONGLONG done = itemComplete && span > 0 ? span : current;
        // Earlier items count with their full span and earlier jobs with their total length; spans
        // and totals that are not positive are skipped.
        for (LONG index = 0; index < itemIndex; ++index) {
            const DSLibDvdAudioItem& earlier = job.items[index];
            if (earlier.end - earlier.begin > 0)
                done += earlier.end - earlier.begin;
        }
        for (LONG index = 0; index < jobIndex; ++index)
            if (m_jobs[index].totalLength > 0)
                done += m_jobs[index].totalLength;
        // At 30 s into a 120 s item that follows one of 60 s in the first job, with an overall
        // length of 240 s, the item stands at 250 and the whole at 90 of 240, which is 375.
        progress.itemProgress = Thousandths(current, duration);
        progress.overallProgress = Thousandths(done, m_overallLength);
        record = progress;
        callback = m_progressCallback.Get();
    }
    // The callback's result is ignored: unlike the error callback, this one cannot cancel the run
    // by returning a failure.
    if (callback.function)
        callback.function(record, callback.user);
}
