// AudioTransform2: the windowless transform object. Reverb works on the
// caller's array in place and keeps its echoes from one array to the next
// until the array layout changes; each call ends with the events
// TransformBlock (100 percent) and EndTransform.
#pragma once

#include "DShowUnknown.h"
#include "DispatchTable.h"
#include "EventSource.h"
#include "NctAudio.h"
#include "Reverb.h"

class AudioTransformObject : public CUnknown, public DispatchImpl<IAudioTransform2>, public EventSource
{
public:
    explicit AudioTransformObject(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE put_ArrayChannels(LONG channels) override;
    HRESULT STDMETHODCALLTYPE put_ArrayFrequency(LONG frequency) override;
    HRESULT STDMETHODCALLTYPE get_SmoothTime(LONG* milliseconds) override;
    HRESULT STDMETHODCALLTYPE put_SmoothTime(LONG milliseconds) override;
    HRESULT STDMETHODCALLTYPE Reverb(VARIANT* samples, LONG delayTime, LONG mixDepth, LONG feedbackGain,
                                     LONG reverbGain, LONG reverbFrequency, LONG tapDelay) override;

private:
    LONG m_channels = 2;
    LONG m_frequency = 44100;
    LONG m_smoothTime = 0;
    nctfile::Reverb m_reverb;
};
