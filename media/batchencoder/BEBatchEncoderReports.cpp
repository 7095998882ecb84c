// The batch encoder's progress and error reports.
#include "BEBatchEncoder.h"

#include <algorithm>

namespace {

// Copies the text with its terminator; false when it does not fit.
template <size_t Size>
bool CopyText(char (&field)[Size], const std::string& text)
{
    // The terminator needs a place too: a field of 260 takes 259 characters, and a text of 260 is
    // refused.
    if (text.size() >= Size)
        return false;
    std::copy(text.begin(), text.end(), field);
    field[text.size()] = '\0';
    return true;
}

// Copies what fits, cut to the field.
template <size_t Size>
void CopyCut(char (&field)[Size], const char* text)
{
    lstrcpynA(field, text, static_cast<int>(Size));
}

LONGLONG PositiveOrZero(LONGLONG value)
{
    return value > 0 ? value : 0;
}

}  // namespace

// Runs on the worker and hands back the client's answer. The callers cancel the run on a failure
// code, while S_FALSE, as for a missing callback, lets it go on.
HRESULT CDSLibBatchEncoder::ReportProgress(long jobIndex, long sourceIndex, long segmentIndex, long pass,
                                           bool segmentDone)
{
    if (!writer)
        return E_FAIL;
    const auto call = progressCallback.Get();
    if (!call.function)
        return S_FALSE;
    if (jobIndex < 0 || static_cast<size_t>(jobIndex) >= jobs.size())
        return E_FAIL;
    CDSLibBEJobEntry* job = jobs[jobIndex]->GetJob();
    if (!job)
        return S_FALSE;
    CDSLibBEOneFileSource* item = job->GetSource(sourceIndex);
    CDSLibBESourceSegment* segment = item ? item->GetSegment(segmentIndex) : nullptr;
    if (!segment || segment->GetSpan() < 0)
        return E_FAIL;

    LONGLONG position = segmentDone ? segment->GetSpan() : 0;
    // Pass 1 takes its position from the graph, the other passes from the writer, with the graph
    // as fallback. The graph counts from the start of the medium, so the segment's start is
    // subtracted: at 70 s in a segment that begins at 60 s the position is 10 s.
    if (!segmentDone && (pass == 1 || FAILED(writer->GetPositions(&position, nullptr)))) {
        LONGLONG current = 0, stop = 0;
        if (IMediaSeeking* seeking = graph.GetMediaSeeking())
            seeking->GetPositions(&current, &stop);
        position = current - segment->rtStart;
    }

    progress.jobIndex = jobIndex;
    progress.sourceIndex = sourceIndex;
    std::string destination;
    writer->GetOutputFile(&destination);
    // A name that does not fit its field suppresses the whole report rather than sending a cut
    // path; the encoding itself goes on.
    if (!CopyText(progress.destinationFile, destination) || !CopyText(progress.sourceFile, item->sFileName))
        return S_FALSE;
    progress.title = item->GetTitle();
    progress.chapter = item->GetChapter();
    progress.isMediaFile = item->IsMediaFile() ? 1 : 0;
    progress.isDvdVideo = item->IsDvdVideo() ? 1 : 0;
    progress.reserved1 = -1;
    progress.reserved2 = -1;

    // The count is stored in the job's holder, so that later jobs can still add it to the total
    // after this writer is gone.
    progress.jobBytes = PositiveOrZero(writer->GetBytesWritten());
    jobs[jobIndex]->SetBytesWritten(progress.jobBytes);
    progress.totalBytes = 0;
    for (long index = 0; index <= jobIndex; ++index)
        progress.totalBytes += jobs[index]->GetBytesWritten();

    // Earlier jobs count with their full length even if they failed, so the overall progress does
    // not fall back when the next job starts.
    LONGLONG earlierJobs = 0;
    for (long index = 0; index < jobIndex; ++index)
        if (CDSLibBEJobEntry* earlier = jobs[index]->GetJob())
            earlierJobs += PositiveOrZero(earlier->GetLength());
    LONGLONG done = earlierJobs;
    for (long index = 0; index < sourceIndex; ++index)
        done += PositiveOrZero(job->GetSource(index)->GetLength());
    for (long index = 0; index < segmentIndex; ++index)
        done += PositiveOrZero(item->GetSegment(index)->GetSpan());
    // In two-pass encoding each pass is worth half the segment. For a segment of 100 s, 40 s into
    // pass 1 gives 20 s done, and 40 s into pass 2 gives 50 + 20 = 70 s.
    switch (pass) {
    case 1:
        done += position / 2;
        progress.pass = 1;
        progress.passCount = 2;
        break;
    case 2:
        done += segment->GetSpan() / 2 + position / 2;
        progress.pass = 2;
        progress.passCount = 2;
        break;
    default:
        done += position;
        progress.pass = -1;
        progress.passCount = 1;
        break;
    }
    const LONGLONG jobLength = job->GetLength();
    // With 100 s of earlier jobs, 150 s done and a total of 200 s this gives 750. The job's own
    // figure leaves the earlier jobs out: 50 s of a 100 s job give 500. The cast cuts fractions
    // off, and a length of zero gives 0 instead of a division by zero.
    progress.overallPermille = totalLength > 0 ? static_cast<int32_t>(static_cast<double>(done) / totalLength * 1000.0)
                                               : 0;
    progress.jobPermille = jobLength > 0
                               ? static_cast<int32_t>(static_cast<double>(done - earlierJobs) / jobLength * 1000.0)
                               : 0;
    progress.reserved0 = 0;
    // Tells EncodeJob that the closing report for very short jobs is not needed. It is set
    // whatever the client answers.
    jobReported = true;
    return call.function(progress, call.user);
}

// Returns the client's decision: a failure code makes the callers cancel the run, anything else
// lets it continue. Without a callback the answer is S_OK, so errors alone do not stop the
// remaining jobs.
HRESULT CDSLibBatchEncoder::ReportError(CDSLibBEJobEntry* job, LPCSTR message, HRESULT hr, const std::string& detail)
{
    if (SUCCEEDED(hr))
        return S_OK;
    BEErrorInfo info = {};
    info.hr = hr;
    // The structure starts zeroed and the last byte is held back from the length, so the text
    // stays terminated even when it fills the field.
    if (detail.empty())
        AMGetErrorTextA(hr, info.errorText, sizeof(info.errorText) - 1);
    else
        CopyCut(info.errorText, detail.c_str());
    if (message)
        CopyCut(info.message, message);
    if (job && job->GetFileName())
        CopyCut(info.destinationFile, job->GetFileName());
    const auto call = errorCallback.Get();
    return call.function ? call.function(info, call.user) : S_OK;
}
