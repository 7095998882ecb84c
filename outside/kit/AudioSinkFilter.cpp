/*
 * Keeps one output file and its layout in step from the first run to the last.
 * BeginOrContinueOutput creates both, ReceiveSample passes each sample to the layout, and
 * CompleteOutputLocked or AbandonOutputLocked ends both together. A set m_layout therefore means a
 * file whose beginning has been written. A later run finds the file still open and goes on with
 * it, provided that its media type equals the one saved in m_fileType.
 */
#include "AudioSinkFilter.h"

HRESULT AppendSampleData(CPartFile& file, IMediaSample* sample)
{
    BYTE* data = nullptr;
    const HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    const long size = sample->GetActualDataLength();
    return size > 0 ? file.Write(data, static_cast<DWORD>(size)) : S_OK;
}

CAudioSinkFilter::CAudioSinkFilter(LPCWSTR name, IUnknown* outer, REFCLSID clsid,
                                   std::initializer_list<LPCWSTR> pinNames)
    : CFileSinkFilter(name, outer, clsid, pinNames)
{
    for (int pin = 0; pin < GetPinCount(); ++pin)
        m_seeking.push_back(std::make_unique<CFilterSeekingPassThrough>(*GetOwner(), Input(pin)));
}

CAudioSinkFilter::~CAudioSinkFilter()
{
    // Closing belongs here rather than in the base destructor: once this body has ended, virtual
    // calls no longer reach this class's overrides and m_layout is gone.
    CloseOutput();
}

HRESULT STDMETHODCALLTYPE CAudioSinkFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileSinkFilter)
        return GetInterface(static_cast<IFileSinkFilter*>(this), ppv);
    // The graph seeks a sink through it: the positions of the connected input's source.
    if (ppv && riid == IID_IMediaSeeking) {
        // The loop stops at the first connected pin, or at the last pin when none is connected, so
        // the index stays valid. With three pins and only pin 1 connected, it ends at 1.
        int index = 0;
        while (index + 1 < GetPinCount() && !Input(index).IsConnected())
            ++index;
        return GetInterface(static_cast<IMediaSeeking*>(m_seeking[index].get()), ppv);
    }
    return CFileSinkFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CAudioSinkFilter::AcceptInput(int pin, const AM_MEDIA_TYPE& type)
{
    for (int other = 0; other < GetPinCount(); ++other)
        if (other != pin && Input(other).IsConnected())
            return VFW_E_ALREADY_CONNECTED;
    return CheckInputType(pin, type);
}

bool CAudioSinkFilter::RunEnded()
{
    return m_completion.Stopped();
}

void CAudioSinkFilter::Running()
{
    m_completion.Running(AnyInputConnected());
}

void CAudioSinkFilter::InputEnded(int)
{
    m_completion.EndOfStream();
}

HRESULT CAudioSinkFilter::AbandonFile()
{
    // The filter lock is taken before the stream lock; code that needs both must keep this order
    // to avoid a deadlock. The filter lock also holds the stopped state still while the file is
    // deleted.
    CAutoLock lock(m_filterLock);
    if (m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    CAutoLock stream(m_streamLock);
    if (!m_file.IsOpen())
        return S_FALSE;
    AbandonOutputLocked();
    return S_OK;
}

LONGLONG CAudioSinkFilter::FileSize() const
{
    return m_file.Size();
}

HRESULT CAudioSinkFilter::BeginOrContinueOutput()
{
    const AM_MEDIA_TYPE& type = ConnectedInput()->ConnectedType();
    // The runs of one file share one format.
    if (m_file.IsOpen())
        return SameMediaType(type, m_fileType) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    // The layout stays local until Begin has succeeded, so a failed start leaves m_layout as it
    // was and the new file discarded.
    std::unique_ptr<CAudioFileLayout> layout;
    HRESULT hr = CreateLayout(type, layout);
    if (SUCCEEDED(hr))
        hr = m_fileType.Set(type);
    if (SUCCEEDED(hr))
        hr = m_file.Create(OutputName());
    if (SUCCEEDED(hr))
        hr = layout->Begin(m_file);
    if (FAILED(hr)) {
        m_file.Discard();
        return hr;
    }
    m_layout = std::move(layout);
    return S_OK;
}

HRESULT CAudioSinkFilter::CompleteOutputLocked()
{
    HRESULT hr = m_layout->Complete(m_file);
    if (SUCCEEDED(hr))
        hr = m_file.Commit();
    else
        m_file.Discard();
    m_layout.reset();
    return hr;
}

void CAudioSinkFilter::AbandonOutputLocked()
{
    m_file.Discard();
    m_layout.reset();
}

HRESULT CAudioSinkFilter::ReceiveSample(int, IMediaSample* sample)
{
    // After one failed write, further samples get S_FALSE without touching the file, so the graph
    // hears of the failure once and not per sample.
    if (m_writeFailed || !m_layout)
        return S_FALSE;
    const HRESULT hr = m_layout->Write(m_file, sample);
    if (SUCCEEDED(hr))
        return S_OK;
    m_writeFailed = true;
    NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}
