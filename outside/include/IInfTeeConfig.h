// The configuration interface of "PW Stream Spiltter" (PWInfTee.ax), the tee
// that hands every input sample to each of its outputs. Its first outputs
// are lossless: they get the input's samples themselves, on the input's
// thread, and hold the input up while their downstream is busy. The others
// are preview outputs: each gets copies in buffers of its own, delivered on
// a thread of its own, so that a slow preview never holds up a lossless
// output or makes it lose a sample; a preview output may drop samples while
// its downstream is busy and may be thinned to a frame rate. Slots count the
// three IUnknown methods as 0 to 2.
#pragma once

#include <objbase.h>
#include <strmif.h>
#include <qedit.h>

// {500E3BE2-93B2-4072-B2D1-750BF184C6A6}
inline constexpr IID IID_IInfTeeConfig = {0x500E3BE2, 0x93B2, 0x4072, {0xB2, 0xD1, 0x75, 0x0B, 0xF1, 0x84, 0xC6, 0xA6}};

struct IInfTeeConfig : public IUnknown
{
    // 3: the number of lossless outputs, from the first on (all until set);
    // E_INVALIDARG below 0.
    virtual HRESULT STDMETHODCALLTYPE SetLosslessOutputs(LONG count) = 0;
    // 4.
    virtual HRESULT STDMETHODCALLTYPE GetLosslessOutputs(LONG* count) = 0;
    // 5: whether a preview output drops a sample while all its buffers are in
    // use (not 0), or waits for a free one (0, the first setting).
    virtual HRESULT STDMETHODCALLTYPE SetDropWhenBusy(LONG drop) = 0;
    // 6.
    virtual HRESULT STDMETHODCALLTYPE GetDropWhenBusy(LONG* drop) = 0;
    // 7: a callback whose SampleCB sees each input sample (time in seconds)
    // before the outputs do, on the input's thread; null for none.
    virtual HRESULT STDMETHODCALLTYPE SetSampleCallback(ISampleGrabberCB* callback) = 0;
    // 8: the samples that an output (from 0) did not get since the filter
    // last started; E_INVALIDARG for an output that does not exist.
    virtual HRESULT STDMETHODCALLTYPE GetDroppedSamples(LONG output, LONGLONG* count) = 0;
    // 9: at most this many samples a second of media time to each preview
    // output; 0 for every sample (the first setting); E_INVALIDARG below 0.
    virtual HRESULT STDMETHODCALLTYPE SetMaxFrameRate(LONG framesPerSecond) = 0;
    // 10.
    virtual HRESULT STDMETHODCALLTYPE GetMaxFrameRate(LONG* framesPerSecond) = 0;
};
