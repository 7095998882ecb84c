// The conversion task's test bench: a batch encoder whose writers build
// nothing and end each segment after a scripted time (or never), jobs of
// one source, and a task manager that records what reaches it.
#pragma once

// The framework's headers go before the media headers.
#include "DSGTask.h"

#include "BatchEncoderFakes.h"
#include "KorTaskManager.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tasktest {

// How long each segment runs, in order; -1: until the run is cancelled.
struct SegmentTimes
{
    std::mutex lock;
    std::deque<int> milliseconds;
    int Next();
};

// A fake writer whose segments end on a timer of their own, so that the
// encoder reports progress meanwhile.
class TimedWriter : public betest::FakeWriter
{
public:
    TimedWriter(CDSLibGraph* graph, betest::Script& script, long container, SegmentTimes& times);
    ~TimedWriter() override;

    HRESULT OnSegmentStart(CDSLibBEJobEntry* job, long sourceIndex, long segmentIndex, long flag) override;
    HRESULT Abort() override;

private:
    void Stop();

    betest::Script& m_events;
    SegmentTimes& m_times;
    std::thread m_timer;
    HANDLE m_abort;
};

class TimedParts : public betest::FakeParts
{
public:
    TimedParts(betest::Script& script, SegmentTimes& times) : FakeParts(script), m_script(script), m_times(times) {}
    std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(BEContainerFormat container, CDSLibGraph* graph) override;

private:
    betest::Script& m_script;
    SegmentTimes& m_times;
};

// A job of one 10 s source into destination; container 2 has no writer.
CDSLibBEJobEntry MakeJob(LPCSTR destination, bool twoPass = false, long container = 0);

// Records the reports of its tasks and answers their questions as told.
class RecordingManager : public KOR::TaskManager
{
public:
    RecordingManager() : KOR::TaskManager(nullptr, "RecordingManager") {}

    void OnReport(const KOR::ReportEntry& entry) override;
    int MessageBox(LPCSTR lpszText, UINT nType) override;

    std::vector<KOR::ReportEntry> Reports();
    std::vector<std::string> Questions();
    int answer = IDOK;

private:
    std::mutex m_lock;
    std::vector<KOR::ReportEntry> m_reports;
    std::vector<std::string> m_questions;
};

// Runs the manager's tasks to their end (at most the limit); false when they did not end.
bool RunToEnd(KOR::TaskManager& manager, DWORD limitMs = 20000);

// Makes a file of the size (sparse when large).
bool MakeFileOfSize(LPCSTR path, ULONGLONG size);

}  // namespace tasktest
