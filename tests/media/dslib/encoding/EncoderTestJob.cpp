/*
 * Provides an encoder job, its writer and an event list for tests that need a job without a real
 * encoder. CreateSource, SetSourceFile and CreateWriter prepare the job, and the writer's
 * SetOutputFile then joins the source's output pin to the sink the test supplied. The writer
 * reports its run end and destruction to the trail, which locks around its list because events may
 * be added and read on different threads.
 */
#include "EncoderTestJob.h"

#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

void EventTrail::Add(const std::string& event)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_events.push_back(event);
}

std::vector<std::string> EventTrail::Events()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_events;
}

size_t EventTrail::Count(const std::string& event)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<size_t>(std::count(m_events.begin(), m_events.end(), event));
}

CTestWriter::CTestWriter(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job, CDSLibAudioFileSource* source,
                         IBaseFilter* sink, EventTrail* trail)
    : CDSLibBaseWriter(result, graph, job, job->GetLog()), m_source(source), m_sink(sink), m_trail(trail)
{
}

CTestWriter::~CTestWriter()
{
    m_trail->Add("writer gone");
}

HRESULT CTestWriter::SetOutputFile(LPCWSTR path, int flag)
{
    // Lets a test provoke a refusal by name: a path such as reject.wav fails before anything is
    // stored or connected.
    if (path && std::wcsncmp(path, L"reject", 6) == 0)
        return E_ACCESSDENIED;
    const HRESULT hr = CDSLibBaseWriter::SetOutputFile(path, flag);
    IPin* output = m_source ? m_source->OutputPin() : nullptr;
    if (FAILED(hr) || !output)
        return FAILED(hr) ? hr : E_UNEXPECTED;
    ComPtr<IPin> peer, input;
    // The source is already connected, so a further call only changes the stored name and does not
    // add the sink again.
    if (SUCCEEDED(output->ConnectedTo(peer.Put())))
        return hr;
    HRESULT connected = m_graph->GraphBuilder()->AddFilter(m_sink.Get(), L"Sink");
    if (SUCCEEDED(connected))
        connected = DSLibGetInputPin(m_sink.Get(), 0, input.Put());
    if (SUCCEEDED(connected))
        connected = m_graph->GraphBuilder()->Connect(output, input.Get());
    // On success the base class's own code is passed on, which may be S_FALSE and not S_OK.
    return FAILED(connected) ? connected : hr;
}

HRESULT CTestWriter::GetOutputFile(LPWSTR* text, AM_MEDIA_TYPE*)
{
    if (!text)
        return E_POINTER;
    // Room for the terminator is included. The caller owns the copy and frees it with
    // CoTaskMemFree.
    const size_t bytes = (std::wcslen(m_path) + 1) * sizeof(WCHAR);
    *text = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*text)
        return E_OUTOFMEMORY;
    std::memcpy(*text, m_path, bytes);
    return S_OK;
}

HRESULT CTestWriter::GetPositions(LONGLONG* first, LONGLONG* second)
{
    *first = kFirstPosition;
    *second = kSecondPosition;
    return S_OK;
}

HRESULT CTestWriter::OnRunEnd()
{
    m_trail->Add("run end");
    return S_OK;
}

CTestEncoder::CTestEncoder(IBaseFilter* sink, EventTrail* trail, DSLibEncodeStatus* status, DSLibEncodeResult* result)
    : CDSLibBaseEncoder(status, result), m_sink(sink), m_trail(trail)
{
    DSLibAddEncoderEntry(m_sourceKinds, nullptr, 0, "File source", 0);
    DSLibAddEncoderEntry(m_formatKinds, nullptr, 6, "Test sink", 0);
}

HRESULT CTestEncoder::CreateSource(LONG kind)
{
    CAutoLock lock(m_jobLock);
    if (kind != 0)
        return E_FAIL;
    // The writer keeps a plain pointer to the source, so it must go before the source is replaced.
    m_writer.reset();
    m_source = std::make_unique<CDSLibAudioFileSource>(&m_graph);
    m_sourceKind = 0;
    return S_OK;
}

HRESULT CTestEncoder::CreateWriter(LONG kind)
{
    CAutoLock lock(m_jobLock);
    if (kind != 6)
        return E_FAIL;
    HRESULT hr = S_OK;
    // The cast holds because CreateSource makes this type. With no source yet the writer gets
    // null, and its SetOutputFile answers E_UNEXPECTED.
    m_writer = std::make_unique<CTestWriter>(&hr, &m_graph, this, static_cast<CDSLibAudioFileSource*>(m_source.get()),
                                             m_sink.Get(), m_trail);
    m_formatKind = 6;
    return hr;
}

HRESULT CTestEncoder::SetSourceFile(LPCWSTR path, int flag)
{
    CAutoLock lock(m_jobLock);
    return m_source ? m_source->Open(path, flag) : E_POINTER;
}

HRESULT CTestEncoder::Start()
{
    const HRESULT hr = CDSLibBaseEncoder::Start();
    if (FAILED(hr))
        return hr;
    // The run has already started by now, so a failure to start progress reporting is lowered to
    // S_FALSE, which callers still take as success.
    return FAILED(StartProgress()) ? S_FALSE : hr;
}
