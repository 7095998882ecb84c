/*
 * Connects a source's pins to the renderers directly, or through a tee that also supplies the
 * job's writer. SetMode chooses the way, and Connect then follows it, first emptying the published
 * pins and removing an old tee. SuspendPreview and ResumePreview work as a pair on whatever
 * Connect has built, and Disconnect takes it apart. The entry points that connect, suspend or
 * disconnect hold m_lock, and some call each other while holding it, which works because the same
 * thread may enter a CCritSec repeatedly.
 */
#include "DSLibEncoderPreview.h"

#include "DSLibBaseEncoder.h"
#include "DSLibBaseFileSource.h"
#include "DSLibGraphHelpers.h"
#include "IInfTeeConfig.h"

#include <new>

CDSLibEncoderPreview::CDSLibEncoderPreview(HRESULT* result, CDSLibGraph* graph, CDSLibBaseEncoder* job,
                                           DSLibRendererFactory renderers, REFCLSID teeClass)
    : CDSLibBaseObject(nullptr), m_pGraph(graph), m_pJob(job), m_teeClass(teeClass)
{
    // The audio renderer is made only if the video renderer exists, so a missing video object
    // means that both are missing. Allocation failures do not throw; they are reported through
    // result.
    m_video.reset(new (std::nothrow) CDSLibBaseVideoRenderer(GetOwner(), graph, renderers));
    // Out of the job's graph until it is connected: a renderer without input
    // there would keep the job's graph from completing.
    if (m_video)
        m_video->DetachRenderer();
    if (m_video)
        m_audio.reset(new (std::nothrow) CDSLibBaseAudioRenderer(GetOwner(), graph, &m_lock, renderers));
    if (result != nullptr)
        *result = m_video && m_audio ? S_OK : E_OUTOFMEMORY;
}

// The tee leaves through m_pGraph, so the graph must still exist here. The audio renderer was
// given the address of m_lock and is released while that lock is alive.
CDSLibEncoderPreview::~CDSLibEncoderPreview()
{
    CAutoLock lock(m_lock);
    RemoveTee();
    m_video.reset();
    m_audio.reset();
    ClearPins();
}

HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(m_lock);
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    if (!m_video || !m_audio)
        return E_FAIL;
    // Whatever error the renderer returns, the caller sees E_NOINTERFACE.
    if (riid == IID_IDSLibBaseVideoRenderer)
        return SUCCEEDED(m_video->NonDelegatingQueryInterface(riid, ppv)) ? S_OK : E_NOINTERFACE;
    if (riid == IID_IDSLibBaseAudioRenderer)
        return SUCCEEDED(m_audio->NonDelegatingQueryInterface(riid, ppv)) ? S_OK : E_NOINTERFACE;
    if (riid == IID_IDSLibPreviewContols)
        return GetInterface(static_cast<IDSLibPreviewContols*>(this), ppv);
    return E_NOINTERFACE;
}

HRESULT CDSLibEncoderPreview::UpdatePreviewWindow()
{
    CAutoLock lock(m_lock);
    return m_video ? m_video->UpdateWindow() : S_FALSE;
}

HRESULT CDSLibEncoderPreview::SetMode(LONG mode)
{
    CAutoLock lock(m_lock);
    if (mode == m_mode)
        return S_FALSE;
    // The old connections were built for the old mode. Nothing is connected again here; the owner
    // has to call Connect afterwards.
    Disconnect();
    m_mode = mode;
    return S_OK;
}

// The preview itself is the pin list. The pointer is lent without an added reference and is good
// only while the preview lives.
HRESULT CDSLibEncoderPreview::GetCnManager(IDSLibCnManager** manager)
{
    CAutoLock lock(m_lock);
    if (manager == nullptr)
        return E_POINTER;
    *manager = this;
    return S_OK;
}

HRESULT CDSLibEncoderPreview::Connect(IDSLibCnManager* source, LONG)
{
    CAutoLock lock(m_lock);
    // SetMode accepts any number, so an unknown mode shows up only here, as E_FAIL.
    switch (m_mode) {
    case kPreviewMode:
        return ConnectInPreviewMode(source);
    case kEncoderMode:
        return ConnectInEncoderMode(source);
    default:
        return E_FAIL;
    }
}

// Does nothing without a tee, so callers need not test for one first.
void CDSLibEncoderPreview::RemoveTee()
{
    if (!m_tee)
        return;
    if (m_pGraph != nullptr && m_pGraph->GraphBuilder() != nullptr)
        m_pGraph->GraphBuilder()->RemoveFilter(m_tee.Get());
    m_tee.Reset();
}

void CDSLibEncoderPreview::Publish(IPin* pin)
{
    // The entry gets a reference of its own, since the caller's may end soon: ConnectTee releases
    // its tee pin on return.
    pin->AddRef();
    CDSLibCnPin entry;
    entry.Attach(pin, -1);
    AddPin(entry);
}

// Feeds the renderers straight from the source. The published list stays empty in this mode,
// because no writer is served.
HRESULT CDSLibEncoderPreview::ConnectInPreviewMode(IDSLibCnManager* source)
{
    if (source == nullptr)
        return E_POINTER;
    ClearPins();
    if (m_pGraph == nullptr || m_pGraph->GraphBuilder() == nullptr)
        return E_POINTER;
    if (source->GetPinCount(DSLIB_PIN_VIDEO) < 1)
        return E_INVALIDARG;
    RemoveTee();
    if (source->GetPinCount(DSLIB_PIN_VIDEO) != 1)
        return E_INVALIDARG;
    IPin* video = source->GetPin(DSLIB_PIN_VIDEO, 0);
    if (video == nullptr)
        return E_POINTER;
    if (!m_video || !m_audio)
        return E_POINTER;
    // Video comes first; if it fails, the audio renderer is left as it was.
    HRESULT hr = m_video->ConnectRenderer(video, nullptr);
    if (FAILED(hr))
        return hr;

    m_audioStreamCount = source->GetPinCount(DSLIB_PIN_AUDIO);
    if (m_audioStreamCount == 0) {
        hr = m_audio->RemoveRenderer();
    } else {
        // An invalid choice is replaced, not just ignored: with 3 streams, the initial -1 or a
        // choice of 5 becomes 0, and GetSelectedAudioStream reports 0 from then on.
        if (m_selectedAudioStream < 0 || m_selectedAudioStream >= m_audioStreamCount)
            m_selectedAudioStream = 0;
        hr = m_audio->ConnectRenderer(source->GetPin(DSLIB_PIN_AUDIO, m_selectedAudioStream));
    }
    return SUCCEEDED(hr) ? S_OK : hr;
}

// Builds the tee for the video and publishes the pins for the writer. The audio renderer is not
// connected in this mode; the audio pins are only passed on.
HRESULT CDSLibEncoderPreview::ConnectInEncoderMode(IDSLibCnManager* source)
{
    ClearPins();
    if (m_pGraph == nullptr || m_pGraph->GraphBuilder() == nullptr)
        return E_POINTER;
    if (source == nullptr)
        return E_POINTER;
    if (source->GetPinCount(DSLIB_PIN_VIDEO) < 1)
        return E_INVALIDARG;
    RemoveTee();
    // Refused before the tee is added, which would stay behind.
    if (source->GetPinCount(DSLIB_PIN_VIDEO) != 1)
        return E_INVALIDARG;
    IPin* video = source->GetPin(DSLIB_PIN_VIDEO, 0);
    if (video == nullptr || !m_video)
        return E_POINTER;

    HRESULT hr = m_pGraph->AddFilterByClsid(m_teeClass, m_tee.Put(), L"Video Tee");
    if (FAILED(hr))
        return hr;
    // The settings are optional: a tee without this interface is used as it comes.
    ComPtr<IInfTeeConfig> config;
    if (SUCCEEDED(m_tee.As(IID_IInfTeeConfig, config))) {
        // One lossless output for the writer; the preview's output drops
        // pictures while the renderer is busy and shows at most 25 a second.
        config->SetDropWhenBusy(1);
        config->SetLosslessOutputs(1);
        config->SetSampleCallback(nullptr);
        config->SetMaxFrameRate(25);
    }
    hr = ConnectTee(source, video);
    // A tee that could not be joined must not stay in the job's graph.
    if (FAILED(hr)) {
        RemoveTee();
        return hr;
    }

    // The audio pins follow the video pin in the list, in the source's order. A null pin is
    // skipped but still counts in m_audioStreamCount.
    m_audioStreamCount = source->GetPinCount(DSLIB_PIN_AUDIO);
    for (int i = 0; i < m_audioStreamCount; ++i) {
        if (IPin* audio = source->GetPin(DSLIB_PIN_AUDIO, i))
            Publish(audio);
    }
    return S_OK;
}

HRESULT CDSLibEncoderPreview::ConnectTee(IDSLibCnManager* source, IPin* video)
{
    ComPtr<IPin> input, lossless, preview;
    HRESULT hr;
    // All three pins are fetched before anything is connected, so a tee that lacks one fails
    // without a connection to undo.
    if (FAILED(hr = DSLibGetInputPin(m_tee.Get(), 0, input.Put())) ||
        FAILED(hr = DSLibGetOutputPin(m_tee.Get(), 0, lossless.Put())) ||
        FAILED(hr = DSLibGetOutputPin(m_tee.Get(), 1, preview.Put())))
        return hr;
    IGraphBuilder* builder = m_pGraph->GraphBuilder();
    // The direct connection with the source's own type is tried first, as it puts nothing in
    // between; Connect may insert further filters.
    hr = builder->ConnectDirect(video, input.Get(), source->GetPinMediaType(DSLIB_PIN_VIDEO, 0));
    if (FAILED(hr))
        hr = builder->Connect(video, input.Get());
    if (FAILED(hr))
        return hr;
    m_pGraph->Log().AddLine(L"CDSLibEncoderPreview::ConnectInEncoderMode() Connect Video renderer.");
    hr = m_video->ConnectRenderer(preview.Get(), nullptr);
    if (FAILED(hr))
        return hr;
    // Published last, so any failure above leaves the list empty.
    Publish(lossless.Get());
    return S_OK;
}

// The mode, the chosen audio stream and the blocks are kept, so a later Connect can build the same
// preview again.
HRESULT CDSLibEncoderPreview::Disconnect()
{
    CAutoLock lock(m_lock);
    ClearPins();
    RemoveTee();
    if (m_audio)
        m_audio->DetachRenderer();
    if (m_video)
        m_video->DetachRenderer();
    return S_OK;
}

HRESULT CDSLibEncoderPreview::SetBlocks(const FirstBlock* first, const SecondBlock* second)
{
    CAutoLock lock(m_lock);
    m_firstBlock = first != nullptr ? *first : FirstBlock{};
    m_secondBlock = second != nullptr ? *second : SecondBlock{};
    return S_OK;
}

HRESULT CDSLibEncoderPreview::GetBlocks(FirstBlock* first, SecondBlock* second)
{
    // Under the lock too: a copy must not meet a SetBlocks half-way.
    CAutoLock lock(m_lock);
    if (first != nullptr)
        *first = m_firstBlock;
    if (second != nullptr)
        *second = m_secondBlock;
    return S_OK;
}

// S_FALSE means no video object, E_FAIL a video object without an audio one; otherwise the audio
// renderer answers.
HRESULT CDSLibEncoderPreview::HasAudioRenderer()
{
    CAutoLock lock(m_lock);
    if (!m_video)
        return S_FALSE;
    if (!m_audio)
        return E_FAIL;
    return m_audio->HasRenderer();
}

HRESULT CDSLibEncoderPreview::SuspendPreview(const LONG* command)
{
    CAutoLock lock(m_lock);
    if (!m_video)
        return S_FALSE;
    if (command != nullptr)
        return *command == kRebuild ? Disconnect() : S_OK;
    // The audio renderer is bypassed even when the video one failed. The video error takes
    // precedence in the result; without one, the audio result is returned.
    HRESULT hr = m_video->BypassRenderer();
    const HRESULT audio = m_audio ? m_audio->BypassRenderer() : S_FALSE;
    return FAILED(hr) ? hr : audio;
}

// Needs the same command that SuspendPreview was given. After kRebuild the tee and the published
// pins are gone, and only the kRebuild path calls Connect to make them again.
HRESULT CDSLibEncoderPreview::ResumePreview(const LONG* command)
{
    CAutoLock lock(m_lock);
    if (!m_video)
        return S_FALSE;
    if (command != nullptr) {
        if (*command != kRebuild)
            return S_OK;
        // The pins are asked of the job anew, so its present source is used. Without a job or a
        // source this ends in E_POINTER with nothing connected.
        CDSLibBaseFileSource* source = m_pJob != nullptr ? m_pJob->GetSourceObject() : nullptr;
        IDSLibCnManager* pins = nullptr;
        HRESULT hr = source != nullptr ? source->GetCnManager(&pins) : E_POINTER;
        if (SUCCEEDED(hr))
            hr = Connect(pins, 0);
        if (FAILED(hr))
            return hr;
        return m_video->UpdateWindow();
    }
    HRESULT hr = m_video->RestoreRenderer();
    const HRESULT audio = m_audio ? m_audio->RestoreRenderer() : S_FALSE;
    return FAILED(hr) ? hr : audio;
}

HRESULT CDSLibEncoderPreview::StopPreview()
{
    const HRESULT hr = Disconnect();
    return FAILED(hr) ? hr : S_OK;
}

LONG CDSLibEncoderPreview::IsVideoMissing()
{
    CAutoLock lock(m_lock);
    return m_video ? 0 : 1;
}

HRESULT CDSLibEncoderPreview::RecreateVideo()
{
    if (!m_video)
        return E_POINTER;
    const HRESULT hr = m_video->RecreateRenderer();
    return FAILED(hr) ? hr : S_OK;
}

// Takes effect at the next Connect in preview mode, which also checks the range; any number is
// stored here.
void CDSLibEncoderPreview::SelectAudioStream(LONG stream)
{
    CAutoLock lock(m_lock);
    m_selectedAudioStream = stream;
}

HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::GetSize(LONG* size)
{
    CAutoLock lock(m_lock);
    if (size == nullptr)
        return E_POINTER;
    // The caller's array must have room for two values.
    size[0] = m_size[0];
    size[1] = m_size[1];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::SetSize(const LONG* size)
{
    return size == nullptr ? E_POINTER : S_FALSE;
}

// Gives the count from the last connection that got as far as the audio pins; Disconnect does not
// reset it.
HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::GetAudioStreamCount(LONG* count)
{
    CAutoLock lock(m_lock);
    if (count == nullptr)
        return S_FALSE;
    *count = m_audioStreamCount;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::Reserved()
{
    return S_OK;
}

// The value is -1 until a stream is selected or preview mode connects a source with audio.
HRESULT STDMETHODCALLTYPE CDSLibEncoderPreview::GetSelectedAudioStream(LONG* stream)
{
    CAutoLock lock(m_lock);
    if (stream == nullptr)
        return E_POINTER;
    if (!m_video)
        return S_FALSE;
    *stream = m_selectedAudioStream;
    return S_OK;
}
