/*
 * Runs a batch encoder without real encoding. The parts hand out writers that take one time per
 * segment from a shared, locked queue and post the completion event to the graph from a thread of
 * their own. An abort wakes that thread early, and then no completion is posted. The manager
 * stores reports and questions under a lock, because they may come from a worker while the test
 * reads them.
 */
#include "TaskFixtures.h"

#include "BECmFormatSettings.h"
#include "DSLibGraph.h"

#include <winioctl.h>

namespace tasktest {

namespace {

constexpr LONGLONG kSecond = 10000000;

}  // namespace

// An empty queue gives 0, so segments without a scripted time end at once.
int SegmentTimes::Next()
{
    std::lock_guard<std::mutex> hold(lock);
    if (milliseconds.empty())
        return 0;
    const int next = milliseconds.front();
    milliseconds.pop_front();
    return next;
}

TimedWriter::TimedWriter(CDSLibGraph* graph, betest::Script& script, long container, SegmentTimes& times)
    : FakeWriter(graph, script, container),
      m_events(script),
      m_times(times),
      m_abort(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

TimedWriter::~TimedWriter()
{
    Stop();
    CloseHandle(m_abort);
}

// Wakes and joins the timer, then resets the event. The reset must come after the join: before it,
// the timer could miss the signal and, with an endless wait, never return.
void TimedWriter::Stop()
{
    SetEvent(m_abort);
    if (m_timer.joinable())
        m_timer.join();
    ResetEvent(m_abort);
}

HRESULT TimedWriter::OnSegmentStart(CDSLibBEJobEntry* job, long sourceIndex, long segmentIndex, long flag)
{
    // Ends the timer of the previous segment first, as assigning to a joinable thread would end
    // the program.
    Stop();
    {
        // The fake posts nothing for this segment; the timer ends it.
        std::lock_guard<std::mutex> hold(m_events.lock);
        m_events.segmentEvents.push_front({});
    }
    FakeWriter::OnSegmentStart(job, sourceIndex, segmentIndex, flag);
    const int milliseconds = m_times.Next();
    ComPtr<IMediaEventSink> sink;
    m_graph->GraphBuilder()->QueryInterface(IID_IMediaEventSink, sink.PutVoid());
    const HANDLE abort = m_abort;
    m_timer = std::thread([sink, milliseconds, abort] {
        // Only a timeout posts the completion; an abort leaves the wait with another result. A
        // negative time waits without end, so that segment ends by abort alone.
        if (WaitForSingleObject(abort, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT)
            sink->Notify(EC_COMPLETE, S_OK, 0);
    });
    return S_OK;
}

HRESULT TimedWriter::Abort()
{
    // Only signals and does not join; the thread is collected at the next segment or in the
    // destructor.
    SetEvent(m_abort);
    return FakeWriter::Abort();
}

std::unique_ptr<CDSLibBEBaseWriter> TimedParts::CreateWriter(BEContainerFormat container, CDSLibGraph* graph)
{
    if (container == eCONTAINERFORMAT_MPEG1)
        return nullptr;
    return std::make_unique<TimedWriter>(graph, m_script, container, m_times);
}

CDSLibBEJobEntry MakeJob(LPCSTR destination, bool twoPass, long container)
{
    return betest::MakeJob(container, destination, 10 * kSecond, twoPass);
}

void RecordingManager::OnReport(const KOR::ReportEntry& entry)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_reports.push_back(entry);
}

int RecordingManager::MessageBox(LPCSTR lpszText, UINT)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_questions.push_back(lpszText);
    return answer;
}

// Returns a copy made under the lock, so the caller can walk it while further reports arrive.
std::vector<KOR::ReportEntry> RecordingManager::Reports()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_reports;
}

std::vector<std::string> RecordingManager::Questions()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_questions;
}

bool RunToEnd(KOR::TaskManager& manager, DWORD limitMs)
{
    // Strictly S_OK: another success code from the wait also counts as not ended.
    return SUCCEEDED(manager.Start()) && manager.WaitForCompletion(limitMs) == S_OK;
}

bool MakeFileOfSize(LPCSTR path, ULONGLONG size)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    // The result is ignored on purpose: without sparse support the file is made all the same, but
    // may take up its full size on disk.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return sized;
}

}  // namespace tasktest
