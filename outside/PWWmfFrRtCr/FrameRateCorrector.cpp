// "MS WMF Frame Rate Corrector": uncompressed pictures of any timing out at
// a constant frame rate (IFrameRateCorrector); pictures that fall between two
// output frames are dropped, a picture that lasts several is repeated, and
// every output sample is timed by its frame number.
#include "FilterModule.h"
#include "FrameSlots.h"
#include "IFrameRateCorrector.h"
#include "OutsideFilterClsids.h"
#include "VideoTransformFilter.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

// Reference time runs in units of 100 ns, so ten million of them make a second.
const double kUnitsPerSecond = 10000000.0;
const double kLowestRate = 0.1;
const double kHighestRate = 120.1;

// Holds back one picture, because how many slots it fills is known only when the next picture or
// the end of the stream arrives. ReceiveSample asks m_slots how many slots the new start closes,
// delivers the held picture into them, then holds the new one. EndOfStreamReached does the same
// for the last picture, with its end in place of a next start.
class CFrameRateCorrector : public CVideoTransformFilter, public IFrameRateCorrector
{
public:
    explicit CFrameRateCorrector(IUnknown* outer)
        : CVideoTransformFilter(L"MS WMF Frame Rate Corrector", outer, CLSID_PwFrameRateCorrector)
    {
    }

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv && riid == IID_IFrameRateCorrector)
            return GetInterface(static_cast<IFrameRateCorrector*>(this), ppv);
        return CVideoTransformFilter::NonDelegatingQueryInterface(riid, ppv);
    }

    // IFrameRateCorrector
    HRESULT STDMETHODCALLTYPE SetFrameRate(double framesPerSecond) override
    {
        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // too.
        if (!(framesPerSecond >= kLowestRate && framesPerSecond <= kHighestRate))
            return E_INVALIDARG;
        CAutoLock lock(m_lock);
        // The slots take their duration from the rate when Pause leaves the stopped state, so a
        // change while streaming would part the two.
        if (m_state != State_Stopped)
            return VFW_E_WRONG_STATE;
        m_rate = framesPerSecond;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetFrameRate(double* framesPerSecond) override
    {
        if (!framesPerSecond)
            return E_POINTER;
        CAutoLock lock(m_lock);
        *framesPerSecond = m_rate;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Pause() override
    {
        {
            CAutoLock lock(m_lock);
            // Only the step out of the stopped state starts the numbering afresh; pausing a
            // running filter keeps the slots and the held picture. The locks are taken in the
            // order m_lock, then m_streamLock, and both are released before the base class pauses.
            if (m_state == State_Stopped) {
                CAutoLock stream(m_streamLock);
                m_slots = CFrameSlots(FrameTime());
                m_held.clear();
                m_heldEnd = 0;
            }
        }
        return CVideoTransformFilter::Pause();
    }

protected:
    HRESULT OutputFormatOf(const VideoFrameFormat& input, VideoFrameFormat& output) override
    {
        output = input;
        // Only the frame duration differs from the input; size and layout pass through.
        output.frameTime = FrameTime();
        return S_OK;
    }

    // ReceiveSample does not come through here: its pictures are copied in DeliverHeld, which may
    // copy one picture several times or not at all.
    HRESULT TransformPicture(const VideoFrameFormat& inputFormat, const BYTE* input,
                             const VideoFrameFormat& outputFormat, BYTE* output) override
    {
        CopyPicture(inputFormat, input, outputFormat, output);
        return S_OK;
    }

    HRESULT ReceiveSample(IMediaSample* sample) override
    {
        // Without an output the picture is swallowed with success.
        if (!OutputConnected())
            return S_OK;
        VideoFrameFormat inFormat, outFormat;
        if (!ConnectedFormats(inFormat, outFormat))
            return VFW_E_NOT_CONNECTED;
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        if (FAILED(hr))
            return hr;
        // The whole picture is copied into m_held below, so a shorter sample would be read past
        // its end.
        if (sample->GetActualDataLength() < inFormat.Bytes())
            return E_INVALIDARG;
        // Held through the delivery, so that a flush or the end of the stream cannot change the
        // slots or the held picture midway.
        CAutoLock stream(m_streamLock);
        REFERENCE_TIME start = 0, stop = 0;
        const HRESULT timed = sample->GetTime(&start, &stop);
        // A sample without times starts where the one before it ended; m_heldEnd must be read
        // here, before it is replaced below.
        if (FAILED(timed))
            start = m_heldEnd;
        const REFERENCE_TIME duration = InputDuration(inFormat);
        // GetTime answers with another success code when only the start is set, so the stop counts
        // only on S_OK and when it lies after the start.
        m_heldEnd = timed == S_OK && stop > start ? stop : start + duration;
        // The old picture goes out before m_held and m_heldFormat are overwritten. At 25 frames
        // per second a slot lasts 400000: after a picture at 0, one at 333333 closes slot 0 and
        // the first is delivered once. Had the second started at 166667, no slot would be closed
        // and the first would be dropped.
        hr = DeliverHeld(m_slots.SlotsBefore(start), outFormat);
        try {
            m_held.assign(data, data + inFormat.Bytes());
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        m_heldFormat = inFormat;
        // A failed delivery is reported only now, with the new picture already held.
        return hr;
    }

    HRESULT EndOfStreamReached() override
    {
        VideoFrameFormat inFormat, outFormat;
        if (!OutputConnected() || !ConnectedFormats(inFormat, outFormat))
            return S_OK;
        CAutoLock stream(m_streamLock);
        // A picture held from 333333 to 666667 at 25 frames per second fills slot 1, whose middle
        // is 600000, but not slot 2, whose middle is 1000000.
        const HRESULT hr = DeliverHeld(m_slots.SlotsUntil(m_heldEnd), outFormat);
        // With nothing held, another end of stream delivers nothing.
        m_held.clear();
        return hr;
    }

    void FlushEnded() override
    {
        CAutoLock stream(m_streamLock);
        // Numbering returns to slot 0, and the first picture after the flush again fills no slots
        // before itself.
        m_slots.Restart();
        m_held.clear();
        m_heldEnd = 0;
    }

private:
    // Rounded to a whole unit: 29.97 frames per second gives 333667.
    REFERENCE_TIME FrameTime() const { return static_cast<REFERENCE_TIME>(std::llround(kUnitsPerSecond / m_rate)); }

    // What an input picture without a stop time lasts.
    REFERENCE_TIME InputDuration(const VideoFrameFormat& input) const
    {
        return input.frameTime > 0 ? input.frameTime : m_slots.FrameTime();
    }

    // The held picture into the last count slots; under the stream lock.
    HRESULT DeliverHeld(LONGLONG count, const VideoFrameFormat& outFormat)
    {
        if (m_held.empty())
            return S_OK;
        // SlotsBefore and SlotsUntil have already advanced Next() past the counted slots, so the
        // run to fill ends just before it: with a count of 2 and Next() at 5, slots 3 and 4.
        const REFERENCE_TIME frameTime = m_slots.FrameTime();
        for (LONGLONG slot = m_slots.Next() - count; slot < m_slots.Next(); ++slot) {
            ComPtr<IMediaSample> out;
            HRESULT hr = GetDeliveryBuffer(out.Put());
            BYTE* data = nullptr;
            if (SUCCEEDED(hr))
                hr = out->GetPointer(&data);
            // The buffer must hold a whole output picture before CopyPicture writes one.
            if (SUCCEEDED(hr) && out->GetSize() < outFormat.Bytes())
                hr = VFW_E_BUFFER_OVERFLOW;
            if (FAILED(hr))
                return hr;
            CopyPicture(m_heldFormat, m_held.data(), outFormat, data);
            out->SetActualDataLength(outFormat.Bytes());
            // Times are multiples of the slot number, so they follow from the number alone and not
            // from the input's times; the media time is the frame number itself.
            REFERENCE_TIME start = slot * frameTime, stop = start + frameTime;
            LONGLONG first = slot, last = slot + 1;
            out->SetTime(&start, &stop);
            out->SetMediaTime(&first, &last);
            out->SetSyncPoint(TRUE);
            hr = Deliver(out.Get());
            // Anything but S_OK ends the run, S_FALSE included, and goes back to the caller.
            if (hr != S_OK)
                return hr;
        }
        return S_OK;
    }

    double m_rate = 25;

    CCritSec m_streamLock;
    // The duration of the default 25 frames per second, until Pause sets the one of m_rate.
    CFrameSlots m_slots{400000};
    std::vector<BYTE> m_held;
    VideoFrameFormat m_heldFormat;
    REFERENCE_TIME m_heldEnd = 0;
};

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwFrameRateCorrector, &CreateModuleObject<CFrameRateCorrector>},
};
const int g_FilterModuleClassCount = 1;
