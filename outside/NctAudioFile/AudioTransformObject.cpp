/*
 * Exposes the reverb to COM callers, with its methods reachable by name through a dispatch table.
 * The array properties describe the caller's samples and are passed to m_reverb at once, so they
 * must be set before the Reverb call they are meant for. Reverb unwraps the VARIANT, locks its
 * array, processes the samples in place, unlocks it and then fires the two events. A call that
 * fails returns its error code and fires none.
 */
#include "AudioTransformObject.h"

namespace {

const DispatchTable& Members()
{
    using I = IAudioTransform2;
    // Built on the first call and then shared by all objects of the class.
    static const DispatchTable table = DispatchTable()
                                           .Put(L"ArrayChannels", &I::put_ArrayChannels)
                                           .Put(L"ArrayFrequency", &I::put_ArrayFrequency)
                                           .Get(L"SmoothTime", &I::get_SmoothTime)
                                           .Put(L"SmoothTime", &I::put_SmoothTime)
                                           .Method(L"Reverb", &I::Reverb);
    return table;
}

// The array that a sample VARIANT holds (also by reference); null for none.
HRESULT ArrayOf(VARIANT* samples, SAFEARRAY*& array)
{
    array = nullptr;
    if (samples == nullptr)
        return E_POINTER;
    // Callers that pass a Variant variable by reference wrap the value once more, so one level is
    // taken off before the type is tested.
    if (V_VT(samples) == (VT_BYREF | VT_VARIANT))
        samples = V_VARIANTREF(samples);
    // An empty VARIANT succeeds with a null array: Reverb then processes nothing but still fires
    // its events.
    if (V_VT(samples) == VT_EMPTY)
        return S_OK;
    if (V_VT(samples) == (VT_ARRAY | VT_I2))
        array = V_ARRAY(samples);
    else if (V_VT(samples) == (VT_BYREF | VT_ARRAY | VT_I2))
        array = *V_ARRAYREF(samples);
    // One dimension is required because Reverb takes the sample count from the first bound only.
    return array != nullptr && SafeArrayGetDim(array) == 1 ? S_OK : DISP_E_TYPEMISMATCH;
}

}  // namespace

AudioTransformObject::AudioTransformObject(IUnknown* outer)
    : CUnknown(outer), DispatchImpl<IAudioTransform2>(Members()), EventSource(DIID__IAudioTransform2Events)
{
    // The reverb needs a layout before its first use, also when the caller never sets the array
    // properties.
    m_reverb.SetLayout(m_channels, m_frequency);
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // IDispatch is answered through IAudioTransform2, which derives from it. Interfaces not named
    // here, and a null ppv, are left to CUnknown.
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioTransform2))
        return GetInterface(static_cast<IAudioTransform2*>(this), ppv);
    if (ppv && riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::put_ArrayChannels(LONG channels)
{
    // Refused values leave both the property and the reverb as they were.
    if (channels < 1 || channels > 2)
        return E_INVALIDARG;
    m_channels = channels;
    m_reverb.SetLayout(m_channels, m_frequency);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::put_ArrayFrequency(LONG frequency)
{
    if (frequency <= 0)
        return E_INVALIDARG;
    m_frequency = frequency;
    m_reverb.SetLayout(m_channels, m_frequency);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::get_SmoothTime(LONG* milliseconds)
{
    if (milliseconds == nullptr)
        return E_POINTER;
    *milliseconds = m_smoothTime;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::put_SmoothTime(LONG milliseconds)
{
    if (milliseconds < 0)
        return E_INVALIDARG;
    m_smoothTime = milliseconds;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioTransformObject::Reverb(VARIANT* samples, LONG delayTime, LONG mixDepth,
                                                       LONG feedbackGain, LONG reverbGain, LONG reverbFrequency,
                                                       LONG tapDelay)
{
    // Checked before the array is looked at, so a refused call leaves the samples unchanged.
    if (delayTime < 0 || tapDelay < 0 || reverbFrequency <= 0)
        return E_INVALIDARG;
    SAFEARRAY* array = nullptr;
    HRESULT hr = ArrayOf(samples, array);
    if (FAILED(hr))
        return hr;
    if (array != nullptr) {
        void* data = nullptr;
        hr = SafeArrayAccessData(array, &data);
        if (FAILED(hr))
            return hr;
        // The bound counts single samples of all channels, not frames: 1000 stereo frames give
        // 2000 elements.
        m_reverb.Process(static_cast<int16_t*>(data), array->rgsabound[0].cElements,
                         {delayTime, mixDepth, feedbackGain, reverbGain, reverbFrequency, tapDelay});
        // Unlocked before the events are fired, so that a handler finds the array free to resize
        // or replace.
        SafeArrayUnaccessData(array);
    }
    Fire(DISPID_NCT_TRANSFORM_TRANSFORMBLOCK, {EventLong(100)});
    Fire(DISPID_NCT_TRANSFORM_ENDTRANSFORM);
    return S_OK;
}
