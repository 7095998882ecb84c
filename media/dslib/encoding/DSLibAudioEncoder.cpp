/*
 * Runs an audio encoding job in which a file source feeds a wave writer within one filter graph.
 * Construction makes the preview, the source and the writer; SetSourceFile then opens the input,
 * and Start attaches the writer to the source's output pin before the base encoder's run and the
 * progress reports begin. Stop ends the run, tells the writer and then ends the reports. RunGraph
 * and StopGraph offer a similar start and stop, but only while a preview exists.
 */
#include "DSLibAudioEncoder.h"

#include "DSLibAudioFileSource.h"
#include "DSLibEncoderPreview.h"
#include "DSLibWaveWriter.h"

#include <cmath>
#include <cwchar>

CDSLibAudioEncoder::CDSLibAudioEncoder(HRESULT* result, DSLibEncodeStatus* status, DSLibEncodeResult* encodeResult)
    : CDSLibBaseEncoder(status, encodeResult)
{
    DSLibAddEncoderEntry(m_sourceKinds, nullptr, kFileSource, "File source", 0);
    DSLibAddEncoderEntry(m_formatKinds, nullptr, kWaveFile, "MS Wave file format", 0);
    HRESULT previewMade = E_FAIL;
    m_preview = std::make_unique<CDSLibEncoderPreview>(&previewMade, &m_graph, this);
    // A failed preview does not fail the job: encoding works without it, while the graph controls
    // and the renderer query return E_POINTER.
    if (FAILED(previewMade))
        m_preview.reset();
    CreateSource(kFileSource);
    const HRESULT created = CreateWriter(kWaveFile);
    if (result)
        *result = created;
}

CDSLibAudioEncoder::~CDSLibAudioEncoder()
{
    // The run reads the source and the writer, which go before the base.
    EndRun();
}

HRESULT STDMETHODCALLTYPE CDSLibAudioEncoder::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    CAutoLock lock(m_jobLock);
    // Without a preview the query ends here; neither the source nor the writer is asked for this
    // interface.
    if (riid == IID_IDSLibBaseAudioRenderer)
        return m_preview ? m_preview->NonDelegatingQueryInterface(riid, ppv) : E_POINTER;
    if (m_source && SUCCEEDED(m_source->NonDelegatingQueryInterface(riid, ppv)))
        return S_OK;
    if (m_writer && SUCCEEDED(m_writer->NonDelegatingQueryInterface(riid, ppv)))
        return S_OK;
    *ppv = nullptr;
    return E_NOTIMPL;
}

HRESULT CDSLibAudioEncoder::CreateSource(LONG kind)
{
    CAutoLock lock(m_jobLock);
    if (kind != kFileSource) {
        // An existing source object stays, but SetSourceFile refuses to open anything until a file
        // source is made again.
        m_sourceKind = -1;
        return E_FAIL;
    }
    // The old source goes before the new one is made, so the two are never on m_graph together.
    m_source.reset();
    m_source = std::make_unique<CDSLibAudioFileSource>(&m_graph);
    m_sourceKind = kFileSource;
    return S_OK;
}

HRESULT CDSLibAudioEncoder::CreateWriter(LONG kind)
{
    CAutoLock lock(m_jobLock);
    // A path of one character or none counts as no name; the writer is then made without an output
    // file.
    const bool hasName = std::wcslen(OutputPath()) > 1;
    if (kind == m_formatKind && m_writer) {
        const HRESULT hr = hasName ? m_writer->SetOutputFile(OutputPath(), OutputFlag()) : S_OK;
        return FAILED(hr) ? hr : S_OK;
    }
    // An unlisted kind is turned away before anything changes, so the current writer and its kind
    // remain.
    if (FAILED(DSLibHasEncoderEntry(m_formatKinds, kind)))
        return E_FAIL;
    if (kind != kWaveFile) {
        m_formatKind = -1;
        return E_FAIL;
    }
    m_writer.reset();
    HRESULT created = E_FAIL;
    auto writer = std::make_unique<CDSLibWaveWriter>(&created, &m_graph, this, &m_graph.Log());
    if (FAILED(created)) {
        m_formatKind = -1;
        return E_FAIL;
    }
    m_writer = std::move(writer);
    m_formatKind = kWaveFile;
    if (hasName) {
        // If the name is refused, the new writer stays in place, so a further call with the same
        // kind only hands it the name again.
        const HRESULT hr = m_writer->SetOutputFile(OutputPath(), OutputFlag());
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CDSLibAudioEncoder::SetSourceFile(LPCWSTR path, int flag)
{
    CAutoLock lock(m_jobLock);
    if (m_sourceKind == -1)
        return E_FAIL;
    if (!m_source)
        return E_POINTER;
    const HRESULT hr = m_source->Open(path, flag);
    return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT CDSLibAudioEncoder::Start()
{
    // A live source is not stopped first. The base's Stop is called rather than this class's, so
    // the writer's OnRunEnd is not part of a restart.
    if (m_source && !m_source->IsLiveSource()) {
        CDSLibBaseEncoder::Stop();
        StopProgress();
    }
    return StartRun();
}

HRESULT CDSLibAudioEncoder::StartRun()
{
    // Both casts rely on CreateWriter and CreateSource making just these two classes; another
    // writer or source kind would need this step changed.
    if (auto* writer = static_cast<CDSLibWaveWriter*>(m_writer.get())) {
        auto* source = static_cast<CDSLibAudioFileSource*>(m_source.get());
        const HRESULT hr = writer->AttachFileWriter(source ? source->OutputPin() : nullptr);
        if (FAILED(hr))
            return hr;
    }
    const HRESULT hr = CDSLibBaseEncoder::Start();
    if (FAILED(hr))
        return hr;
    // The run has already started, so a failure of the progress reports gives S_FALSE and does not
    // end it.
    return FAILED(StartProgress()) ? S_FALSE : hr;
}

HRESULT CDSLibAudioEncoder::Stop()
{
    CDSLibBaseEncoder::Stop();
    if (m_writer)
        m_writer->OnRunEnd();
    StopProgress();
    return S_OK;
}

HRESULT CDSLibAudioEncoder::GetPosition(LONGLONG* current, LONGLONG* duration)
{
    CAutoLock lock(m_jobLock);
    IMediaSeeking* seeking = m_graph.GetMediaSeeking();
    // A position that could not be read fails the call, whatever the duration.
    HRESULT result = S_OK;
    if (current) {
        *current = 0;
        result = seeking ? seeking->GetCurrentPosition(current) : E_NOINTERFACE;
        if (FAILED(result))
            *current = 0;
    }
    if (duration) {
        *duration = 0;
        HRESULT hr = seeking ? seeking->GetDuration(duration) : E_NOINTERFACE;
        DSLibAudioStreamInfo info = {};
        if (FAILED(hr) && m_source) {
            hr = m_source->GetAudioStreamInfo(0, &info);
            // Seconds become units of 100 ns, as IMediaSeeking uses by default: 2.5 s gives
            // 25000000.
            if (SUCCEEDED(hr))
                *duration = std::llround(info.durationSeconds * 10000000.0);
        }
        if (SUCCEEDED(result))
            result = hr;
    }
    return result;
}

HRESULT CDSLibAudioEncoder::RunGraph()
{
    return m_preview ? StartRun() : E_POINTER;
}

HRESULT CDSLibAudioEncoder::StopGraph()
{
    if (!m_preview)
        return E_POINTER;
    // Unlike Stop, this does not call the writer's OnRunEnd.
    CDSLibBaseEncoder::Stop();
    StopProgress();
    return S_OK;
}

HRESULT CDSLibAudioEncoder::PauseGraph()
{
    return m_preview ? E_NOTIMPL : E_POINTER;
}
