// "PW Stream Spiltter": a tee of one input and two or more outputs (a new
// output appears when all are connected); each output offers the input's
// type and gets every sample, as IInfTeeConfig sets out: lossless outputs the
// input's samples themselves, preview outputs copies through a queue of
// their own. Every output answers IMediaSeeking by asking upstream.
#include "FilterModule.h"
#include "IInfTeeConfig.h"
#include "OutsideFilterClsids.h"
#include "PreviewQueue.h"
#include "DShowSeekingPassThrough.h"

#include "DShowFilter.h"
#include "DShowPins.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The least number of buffers a preview output asks for, so that one can be filled while another
// is still held downstream.
constexpr LONG kPreviewBuffers = 2;
// The floor for a buffer's size when neither the upstream allocator nor the media type gives a
// useful one.
constexpr LONG kSmallestBuffer = 4096;

// Compares the three GUIDs and the format block byte by byte; fields such as lSampleSize are not
// looked at. Without a format block pbFormat may be null, so memcmp is skipped.
bool SameType(const AM_MEDIA_TYPE& one, const AM_MEDIA_TYPE& other)
{
    return one.majortype == other.majortype && one.subtype == other.subtype && one.formattype == other.formattype &&
           one.cbFormat == other.cbFormat &&
           (!one.cbFormat || std::memcmp(one.pbFormat, other.pbFormat, one.cbFormat) == 0);
}

// A copy of a sample's bytes, times and flags; false when it does not fit.
bool CopySample(IMediaSample* from, IMediaSample* to)
{
    const long length = from->GetActualDataLength();
    // Tested before anything is written, so a target that is too small stays unchanged.
    if (length > to->GetSize())
        return false;
    BYTE* source = nullptr;
    BYTE* target = nullptr;
    from->GetPointer(&source);
    to->GetPointer(&target);
    std::memcpy(target, source, static_cast<size_t>(length));
    to->SetActualDataLength(length);
    REFERENCE_TIME start = 0, stop = 0;
    // GetTime has two kinds of success, with and without a stop time. A sample without times
    // clears the target's, because a reused buffer could still hold those of an earlier sample.
    const HRESULT timed = from->GetTime(&start, &stop);
    if (timed == S_OK)
        to->SetTime(&start, &stop);
    else if (timed == VFW_S_NO_STOP_TIME)
        to->SetTime(&start, nullptr);
    else
        to->SetTime(nullptr, nullptr);
    LONGLONG mediaStart = 0, mediaStop = 0;
    if (SUCCEEDED(from->GetMediaTime(&mediaStart, &mediaStop)))
        to->SetMediaTime(&mediaStart, &mediaStop);
    // Compared with S_OK because "no" is S_FALSE, which SUCCEEDED would also accept. Each flag is
    // written either way, so a reused buffer keeps no old one.
    to->SetSyncPoint(from->IsSyncPoint() == S_OK);
    to->SetPreroll(from->IsPreroll() == S_OK);
    to->SetDiscontinuity(from->IsDiscontinuity() == S_OK);
    return true;
}

class CInfTee;

// Upstream's entry into the tee. Stream calls other than NewSegment go through the base class
// first, then to the CInfTee method of the same name, which spreads them over the outputs.
class CTeeInputPin : public CBaseInputPin
{
public:
    CTeeInputPin(CInfTee* tee, CCritSec& lock);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // The size of the buffers that the upstream allocator gives.
    LONG BufferSize() const { return m_bufferSize; }

private:
    CInfTee* m_tee;
    // Stays 0 until an allocator has told its size. Written in NotifyAllocator and read when an
    // output decides its own buffers.
    std::atomic<LONG> m_bufferSize{0};
};

// One output with two ways to send. SendLossless passes the input's sample on within the caller's
// thread; SendPreview copies it into a buffer of this pin's allocator and leaves delivery to
// m_queue. The tee picks the way for each sample, so the queue runs for both kinds.
class CTeeOutputPin : public CBaseOutputPin, public CSeekingPassThrough
{
public:
    CTeeOutputPin(CBaseFilter* tee, CCritSec& lock, LPCWSTR name, CTeeInputPin& input)
        : CBaseOutputPin(tee, lock, name), CSeekingPassThrough(input), m_input(input), m_queue(*this)
    {
    }

    // Both bases bring IUnknown methods. Sending all three to CBaseOutputPin gives the pin one
    // identity and one reference count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        return CBaseOutputPin::QueryInterface(riid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return CBaseOutputPin::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CBaseOutputPin::Release(); }

    // Only the input's present type is accepted, so an output cannot connect before the input has.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override
    {
        return m_input.IsConnected() && SameType(type, m_input.ConnectedType()) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int position, CMediaType& type) override
    {
        if (position != 0 || !m_input.IsConnected())
            return VFW_S_NO_MORE_ITEMS;
        return type.Set(m_input.ConnectedType());
    }

    // The drop count and the thinning's last time start afresh here, so GetDroppedSamples counts
    // from the latest activation.
    HRESULT Active() override
    {
        const HRESULT hr = CBaseOutputPin::Active();
        m_dropped = 0;
        m_lastSent = kNothingSent;
        m_queue.Start();
        return hr;
    }
    HRESULT Inactive() override
    {
        // Decommitting first wakes a queue thread that waits for a buffer downstream.
        const HRESULT hr = CBaseOutputPin::Inactive();
        // Returns only when the queue's thread has ended.
        m_queue.Stop();
        return hr;
    }

    // On the input's thread: one sample as a lossless output, or as a
    // preview output (a copy, dropped while busy when drop is set, thinned
    // to the rate when one is set).
    HRESULT SendLossless(IMediaSample* sample) { return Deliver(sample); }
    // Samples that are thinned out, find no buffer or do not fit all count as dropped. None of
    // these cases is reported to the caller.
    void SendPreview(IMediaSample* sample, bool dropWhenBusy, LONG maxRate)
    {
        REFERENCE_TIME start = 0, stop = 0;
        const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
        // With maxRate 10 the gap is 10000000 / 10 = 1000000. After a sample at 0, those at 400000
        // and 800000 are dropped and 1200000 is sent. Testing maxRate > 0 first also prevents a
        // division by zero. Samples without a time are never thinned.
        if (timed && maxRate > 0 && m_lastSent != kNothingSent && start < m_lastSent + 10000000 / maxRate) {
            ++m_dropped;
            return;
        }
        ComPtr<IMediaSample> copy;
        // With AM_GBF_NOWAIT the call fails at once when no buffer is free. Without it the input's
        // thread waits here, which holds up the other outputs too.
        if (FAILED(GetDeliveryBuffer(copy.Put(), dropWhenBusy ? AM_GBF_NOWAIT : 0)) ||
            !CopySample(sample, copy.Get())) {
            ++m_dropped;
            return;
        }
        // Set only once a copy was made, so a failed one does not push the next sample further
        // away.
        if (timed)
            m_lastSent = start;
        m_queue.Sample(copy);
    }

    // The tee queues segments and the end of stream here as well, so they keep their place among
    // the copies.
    CPreviewQueue& Queue() { return m_queue; }
    // Needed after a flush, since times may jump back: with a last time of 90 s, a sample at 10 s
    // would otherwise be thinned out.
    void Restart() { m_lastSent = kNothingSent; }
    LONGLONG Dropped() const { return m_dropped; }

protected:
    HRESULT QueryPinInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IMediaSeeking)
            return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
        return CBaseOutputPin::QueryPinInterface(riid, ppv);
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override
    {
        // The largest of the three counts: with BufferSize 0 and lSampleSize 1 the result is 4096.
        // It is a lower bound, so a larger request from downstream is kept.
        const LONG size = std::max(
            {m_input.BufferSize(), static_cast<LONG>(m_input.ConnectedType().lSampleSize), kSmallestBuffer});
        request->cBuffers = std::max(request->cBuffers, kPreviewBuffers);
        request->cbBuffer = std::max(request->cbBuffer, size);
        ALLOCATOR_PROPERTIES actual = {};
        return allocator->SetProperties(request, &actual);
    }
    HRESULT CompleteConnect(IPin* receivePin) override;

private:
    // Marks that no sample was sent yet; 0 would not do, being an ordinary start time.
    static constexpr REFERENCE_TIME kNothingSent = LLONG_MIN;

    CTeeInputPin& m_input;
    CPreviewQueue m_queue;
    // Atomic because the input's thread counts while GetDroppedSamples reads from another.
    std::atomic<LONGLONG> m_dropped{0};
    REFERENCE_TIME m_lastSent = kNothingSent;  // on the input's thread
};

// Spreads the input's calls over the connected outputs through ForEachConnected, which also tells
// which of them are lossless. The settings are atomics read while streaming, so a change takes
// effect on a running graph without m_filterLock.
class CInfTee : public CBaseFilter, public IInfTeeConfig
{
public:
    explicit CInfTee(IUnknown* outer)
        : CBaseFilter(L"PW Stream Spiltter", outer, m_filterLock, CLSID_PwStreamSplitter),
          m_input(std::make_unique<CTeeInputPin>(this, m_filterLock))
    {
        // The outputs refer to *m_input, so they can be made only after the initialiser list has
        // created it.
        AddOutput();
        AddOutput();
    }

    DSHOW_FORWARD_IUNKNOWN

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IInfTeeConfig)
            return GetInterface(static_cast<IInfTeeConfig*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    int GetPinCount() override
    {
        CAutoLock lock(m_filterLock);
        return 1 + static_cast<int>(m_outputs.size());
    }
    CBasePin* GetPin(int index) override
    {
        CAutoLock lock(m_filterLock);
        // Pin 0 is the input and pin n is m_outputs[n - 1]; GetDroppedSamples counts outputs from
        // 0, so its output 0 is pin 1.
        if (index == 0)
            return m_input.get();
        return index > 0 && index <= static_cast<int>(m_outputs.size()) ? m_outputs[index - 1].get() : nullptr;
    }

    // After an output connected: a free one stays on offer.
    void OutputConnected()
    {
        CAutoLock lock(m_filterLock);
        // With two outputs, the first connection adds nothing and the second brings "Output 3".
        // Outputs are not removed again on a disconnect.
        if (std::all_of(m_outputs.begin(), m_outputs.end(), [](const auto& pin) { return pin->IsConnected(); }))
            AddOutput();
    }

    // IInfTeeConfig
    HRESULT STDMETHODCALLTYPE SetLosslessOutputs(LONG count) override
    {
        if (count < 0)
            return E_INVALIDARG;
        // The first count outputs are lossless and the rest previews; 0 makes all of them
        // previews.
        m_lossless = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLosslessOutputs(LONG* count) override { return Read(count, m_lossless.load()); }
    HRESULT STDMETHODCALLTYPE SetDropWhenBusy(LONG drop) override
    {
        m_dropWhenBusy = drop != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDropWhenBusy(LONG* drop) override { return Read(drop, m_dropWhenBusy ? 1L : 0L); }
    HRESULT STDMETHODCALLTYPE SetSampleCallback(ISampleGrabberCB* callback) override
    {
        // Receive holds the same lock around SampleCB, so this waits for a running callback, and
        // the old one is not called after the return. A null callback turns the calls off.
        CAutoLock lock(m_callbackLock);
        m_callback = callback;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDroppedSamples(LONG output, LONGLONG* count) override
    {
        if (!count)
            return E_POINTER;
        CAutoLock lock(m_filterLock);
        if (output < 0 || output >= static_cast<LONG>(m_outputs.size()))
            return E_INVALIDARG;
        *count = m_outputs[output]->Dropped();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMaxFrameRate(LONG framesPerSecond) override
    {
        if (framesPerSecond < 0)
            return E_INVALIDARG;
        // 0 lifts the limit.
        m_maxRate = framesPerSecond;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMaxFrameRate(LONG* framesPerSecond) override
    {
        return Read(framesPerSecond, m_maxRate.load());
    }

    // The stream, on the input's thread.
    HRESULT Receive(IMediaSample* sample)
    {
        {
            // The callback runs before the outputs and gets the input's own sample, not a copy.
            // Its time is in seconds: a start of 15000000 becomes 1.5, and a sample without a time
            // gives 0.0.
            CAutoLock lock(m_callbackLock);
            if (m_callback) {
                REFERENCE_TIME start = 0, stop = 0;
                const double seconds = SUCCEEDED(sample->GetTime(&start, &stop)) ? start / 1e7 : 0.0;
                m_callback->SampleCB(seconds, sample);
            }
        }
        HRESULT result = S_OK;
        ForEachConnected([&](CTeeOutputPin& pin, bool lossless) {
            if (!lossless) {
                pin.SendPreview(sample, m_dropWhenBusy, m_maxRate);
                return;
            }
            const HRESULT hr = pin.SendLossless(sample);
            // Keeps the first result other than S_OK for upstream, while later outputs still get
            // the sample. Preview outputs have no say in it.
            if (result == S_OK && hr != S_OK)
                result = hr;
        });
        return result;
    }
    HRESULT EndOfStream()
    {
        // A preview output's end goes through its queue, so that it arrives after the copies still
        // waiting there.
        ForEachConnected([](CTeeOutputPin& pin, bool lossless) {
            if (lossless)
                pin.DeliverEndOfStream();
            else
                pin.Queue().EndOfStream();
        });
        return S_OK;
    }
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
    {
        // Queued for previews for the same reason: a direct call could overtake copies of the
        // previous segment. Peer() is set, as only connected pins are visited.
        ForEachConnected([&](CTeeOutputPin& pin, bool lossless) {
            if (lossless)
                pin.Peer()->NewSegment(start, stop, rate);
            else
                pin.Queue().NewSegment(start, stop, rate);
        });
        return S_OK;
    }
    HRESULT BeginFlush()
    {
        // Waiting copies are discarded first, then downstream is told to flush. Both kinds get the
        // call directly, because a flush must not wait its turn in the queue.
        ForEachConnected([](CTeeOutputPin& pin, bool) {
            pin.Queue().Clear();
            pin.Peer()->BeginFlush();
        });
        return S_OK;
    }
    HRESULT EndFlush()
    {
        ForEachConnected([](CTeeOutputPin& pin, bool) {
            pin.Restart();
            pin.Peer()->EndFlush();
        });
        return S_OK;
    }

private:
    void AddOutput()
    {
        const std::wstring name = L"Output " + std::to_wstring(m_outputs.size() + 1);
        // The vector may move its elements as it grows, but the pins sit behind unique_ptr and
        // keep their addresses.
        m_outputs.push_back(std::make_unique<CTeeOutputPin>(this, m_filterLock, name.c_str(), *m_input));
    }

    // Outputs are added only while the filter is stopped, so the stream walks them unlocked.
    template <class Call>
    void ForEachConnected(Call call)
    {
        // Read once, so one walk uses one limit throughout. The index also counts unconnected
        // outputs: with a limit of 1, output 1 is a preview even when output 0 is free.
        const LONG lossless = m_lossless;
        for (size_t index = 0; index < m_outputs.size(); ++index)
            if (m_outputs[index]->IsConnected())
                call(*m_outputs[index], static_cast<LONG>(index) < lossless);
    }

    // T is deduced from both arguments, so their types must agree exactly; hence the load() calls
    // and the 1L and 0L of the callers.
    template <class T>
    static HRESULT Read(T* out, T value)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }

    CCritSec m_filterLock;
    // Separate from m_filterLock, so a slow callback does not block calls on the filter and its
    // pins.
    CCritSec m_callbackLock;
    // Declared before m_outputs, so it is destroyed after the pins that refer to it.
    std::unique_ptr<CTeeInputPin> m_input;
    std::vector<std::unique_ptr<CTeeOutputPin>> m_outputs;
    // The default exceeds any index, so every output starts as lossless.
    std::atomic<LONG> m_lossless{LONG_MAX};
    std::atomic<bool> m_dropWhenBusy{false};
    std::atomic<LONG> m_maxRate{0};
    ComPtr<ISampleGrabberCB> m_callback;
};

CTeeInputPin::CTeeInputPin(CInfTee* tee, CCritSec& lock) : CBaseInputPin(tee, lock, L"Input"), m_tee(tee)
{
}

// Any type will do for the input; the outputs then insist on the same one.
HRESULT CTeeInputPin::CheckMediaType(const AM_MEDIA_TYPE&)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly)
{
    ALLOCATOR_PROPERTIES properties = {};
    // Noted even if the base class then refuses the allocator; without readable properties the
    // earlier size stays.
    if (allocator && SUCCEEDED(allocator->GetProperties(&properties)))
        m_bufferSize = properties.cbBuffer;
    return CBaseInputPin::NotifyAllocator(allocator, readOnly);
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::Receive(IMediaSample* sample)
{
    const HRESULT hr = CBaseInputPin::Receive(sample);
    // Only S_OK lets the sample through. S_FALSE, the answer during a flush, goes back upstream
    // without reaching the outputs.
    return hr == S_OK ? m_tee->Receive(sample) : hr;
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::EndOfStream()
{
    const HRESULT hr = CBaseInputPin::EndOfStream();
    return FAILED(hr) ? hr : m_tee->EndOfStream();
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::BeginFlush()
{
    // The base class enters the flush first, so the input refuses new samples before the queues
    // are cleared.
    CBaseInputPin::BeginFlush();
    return m_tee->BeginFlush();
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::EndFlush()
{
    CBaseInputPin::EndFlush();
    return m_tee->EndFlush();
}

HRESULT STDMETHODCALLTYPE CTeeInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_tee->NewSegment(start, stop, rate);
}

HRESULT CTeeOutputPin::CompleteConnect(IPin* receivePin)
{
    const HRESULT hr = CBaseOutputPin::CompleteConnect(receivePin);
    // Asked only after success, since OutputConnected counts connected pins. The cast holds
    // because AddOutput, the maker of these pins, passes a CInfTee. The body stands here because
    // it needs that class complete.
    if (SUCCEEDED(hr))
        static_cast<CInfTee*>(m_filter)->OutputConnected();
    return hr;
}

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwStreamSplitter, &CreateModuleObject<CInfTee>},
};
// Must match the number of entries in the table above.
const int g_FilterModuleClassCount = 1;
