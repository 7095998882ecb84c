/*
 * Plays the writer and source of a batch encoder from a Script that the test owns. FakeParts hands
 * out both fakes with a reference to that script; they log calls into it and take their answers
 * from its queues, front first, falling back to a default once a queue is empty. A segment start
 * makes the writer post graph events, which stand for the outcome of a run. The script has to
 * outlive the fakes, since even the source's destructor logs.
 */
#include "BatchEncoderFakes.h"

#include "DSLibGraph.h"

#include <algorithm>

namespace betest {

// Takes the lock itself, and std::mutex is not recursive, so a caller must not hold it. That is
// why BuildPass logs first and locks afterwards.
void Script::Log(const std::string& call)
{
    std::lock_guard<std::mutex> hold(lock);
    calls.push_back(call);
}

// Returns a copy, so the test can walk through it while further calls are logged.
std::vector<std::string> Script::Calls()
{
    std::lock_guard<std::mutex> hold(lock);
    return calls;
}

// Matches whole entries: "AddStream" does not count "AddStream audio".
int Script::Count(const std::string& call)
{
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

FakeWriter::FakeWriter(CDSLibGraph* graph, Script& script, long container)
    : CDSLibBEBaseWriter(graph, CLSID_NULL), m_script(script)
{
    m_script.Log("writer " + std::to_string(container));
    // The fake's own events reach the queue as they are posted.
    graph->MediaEvent()->CancelDefaultHandling(EC_COMPLETE);
}

HRESULT FakeWriter::AddStream(CPSDOM* stream)
{
    auto* destination = static_cast<CDSLibBEDestStream*>(stream);
    // The class name of the held settings tells audio from video. A stream without settings passes
    // as video and gets S_OK.
    const bool audio = destination->ocStreamSettings.GetHeldObject() &&
                       destination->ocStreamSettings.GetHeldObject()->GetClassName() == "CDSLibBECmAudioSettings";
    m_script.Log(audio ? "AddStream audio" : "AddStream");
    return audio ? m_script.audioStreamResult : S_OK;
}

HRESULT FakeWriter::BuildPass(IDSLibCnManager*, long pass)
{
    m_script.Log("BuildPass " + std::to_string(pass));
    std::lock_guard<std::mutex> hold(m_script.lock);
    if (m_script.buildPassResults.empty())
        return S_OK;
    const HRESULT hr = m_script.buildPassResults.front();
    m_script.buildPassResults.pop_front();
    return hr;
}

HRESULT FakeWriter::SetOutputFile(LPCSTR path, long)
{
    m_path = path;
    return S_OK;
}

HRESULT FakeWriter::GetOutputFile(std::string* path)
{
    *path = m_path;
    return S_OK;
}

LONGLONG FakeWriter::GetBytesWritten()
{
    std::lock_guard<std::mutex> hold(m_script.lock);
    return m_script.bytesWritten;
}

// Writes the current position alone; the duration argument stays as the caller had it.
HRESULT FakeWriter::GetPositions(LONGLONG* current, LONGLONG*)
{
    std::lock_guard<std::mutex> hold(m_script.lock);
    *current = m_script.position;
    return S_OK;
}

HRESULT FakeWriter::Finish()
{
    m_script.Log("Finish");
    return S_OK;
}

HRESULT FakeWriter::OnSegmentStart(CDSLibBEJobEntry*, long, long segmentIndex, long)
{
    m_script.Log("OnSegmentStart " + std::to_string(segmentIndex));
    // No list left in the queue means a plain EC_COMPLETE, whereas an empty list in the queue
    // posts nothing, so that segment gets no event from here.
    std::vector<long> events{EC_COMPLETE};
    {
        // The lock ends with this scope, before Notify, so that whatever the events set off can
        // use the script.
        std::lock_guard<std::mutex> hold(m_script.lock);
        if (!m_script.segmentEvents.empty()) {
            events = m_script.segmentEvents.front();
            m_script.segmentEvents.pop_front();
        }
    }
    ComPtr<IMediaEventSink> sink;
    m_graph->GraphBuilder()->QueryInterface(IID_IMediaEventSink, sink.PutVoid());
    for (long code : events)
        sink->Notify(code, code == EC_COMPLETE ? S_OK : E_FAIL, 0);
    return S_OK;
}

HRESULT FakeWriter::Abort()
{
    std::lock_guard<std::mutex> hold(m_script.lock);
    // Counted rather than logged, so an abort has no place in the order of calls.
    ++m_script.aborts;
    return S_OK;
}

FakeSource::FakeSource(CDSLibGraph* graph, Script& script) : CDSLibBEBaseSource(graph), m_script(script)
{
    m_script.Log("source");
}

FakeSource::~FakeSource()
{
    m_script.Log("~source");
}

HRESULT FakeSource::Open(const char* path, const BEStreamSelectionList& selection, long track)
{
    // Gives entries such as "Open C:\clips\in.avi track 0 (1,128,0)", with kind, stream ID and
    // own-stream flag for each selected stream.
    std::string call = "Open " + std::string(path) + " track " + std::to_string(track);
    for (const BEStreamSelection& entry : selection)
        call += " (" + std::to_string(entry.kind) + "," + std::to_string(entry.lStreamID) + "," +
                std::to_string(entry.bOwnStream) + ")";
    m_script.Log(call);
    // The name is kept even when the script makes Open fail.
    m_fileName = path;
    return m_script.openResult;
}

HRESULT FakeSource::SetPass(long pass)
{
    m_script.Log("SetPass " + std::to_string(pass));
    return S_OK;
}

HRESULT FakeSource::SetSegment(REFERENCE_TIME, REFERENCE_TIME)
{
    std::lock_guard<std::mutex> hold(m_script.lock);
    if (m_script.segmentResults.empty())
        return S_OK;
    const HRESULT hr = m_script.segmentResults.front();
    m_script.segmentResults.pop_front();
    return hr;
}

HRESULT FakeSource::Connect()
{
    m_script.Log("Connect");
    return S_OK;
}

std::unique_ptr<CDSLibBEBaseWriter> FakeParts::CreateWriter(BEContainerFormat container, CDSLibGraph* graph)
{
    // These containers get no writer, which lets a test reach the encoder's handling of a null
    // one.
    switch (container) {
    case eCONTAINERFORMAT_MPEG1:
    case eCONTAINERFORMAT_MPEG2:
    case eCONTAINERFORMAT_AUDIO_MP4:
        return nullptr;
    default:
        return std::make_unique<FakeWriter>(graph, m_script, container);
    }
}

std::unique_ptr<CDSLibBEBaseSource> FakeParts::CreateSource(bool, CDSLibGraph* graph)
{
    return std::make_unique<FakeSource>(graph, m_script);
}

CDSLibBEJobEntry MakeJob(long container, LPCSTR destination, LONGLONG span, bool twoPass, bool withAudio)
{
    CDSLibBEJobEntry job;
    job.SetFileName(destination);
    CDSLibBECmFileFormatSettings settings;
    settings.eContainerFormat.SelectValue(container);
    settings.bTwoPassEncoding.SetValue(twoPass);
    job.SetFormatSettings(&settings);
    CDSLibBEOneFileSource item;
    item.sFileName = "C:\\clips\\in.avi";
    item.lTitle = 0;
    CDSLibBESourceSegment segment;
    // Times are in 100 ns units, so a span of 50000000 is a segment from 0 to 5 seconds. A span of
    // 0 or less sets both ends to -1.
    segment.rtStart = span > 0 ? 0 : -1;
    segment.rtStop = span > 0 ? span : -1;
    item.AddSegment(segment);
    job.AddSource(item);
    CDSLibBEDestStream video;
    video.SetStreamSettings(&settings.m_CmVideo);
    job.AddVideoStream(video);
    if (withAudio) {
        CDSLibBEDestStream audio;
        audio.lStreamID = 128;
        audio.SetStreamSettings(&settings.m_CmAudio);
        job.AddAudioStream(audio);
    }
    return job;
}

}  // namespace betest
