/*
 * Wraps an inner audio file object and decides call by call whether to forward it, to change its
 * answer, or to fail without reaching it. The switches and counters are plain public fields, so a
 * test sets them before it runs the code under test and reads the counters afterwards. Injected
 * failures leave an error text for the calling thread through FailWith. A refused create also
 * stores its number in m_ownError, which get_LastErrorNum reports in place of the inner object's
 * number until a later OpenFile or CreateFile resets it.
 */
#include "FakeAudioFile.h"

namespace {

// Leaves the text as the thread's COM error object and hands hr back, so a caller can fail in one
// return statement. If the error object can't be made, hr is still returned, just without a text.
HRESULT FailWith(HRESULT hr, LPCWSTR text)
{
    Microsoft::WRL::ComPtr<ICreateErrorInfo> pCreate;
    Microsoft::WRL::ComPtr<IErrorInfo> pInfo;
    if (SUCCEEDED(::CreateErrorInfo(&pCreate))) {
        pCreate->SetGUID(IID_IAudioFile2);
        pCreate->SetDescription(const_cast<LPOLESTR>(text));
        // SetErrorInfo takes an IErrorInfo, while the text was set through ICreateErrorInfo, so
        // the same object is asked for its other interface.
        if (SUCCEEDED(pCreate.As(&pInfo)))
            ::SetErrorInfo(0, pInfo.Get());
    }
    return hr;
}

}  // namespace

HRESULT STDMETHODCALLTYPE FakeAudioFile::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = nullptr;
    // Both base interfaces derive from IUnknown, so a direct cast to it would be ambiguous. Going
    // through IAudioFile2 also gives the same IUnknown pointer at each query, as COM identity
    // demands.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAudioFile2)
        *ppv = static_cast<IAudioFile2*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::GetTypeInfoCount(UINT* count)
{
    // A count of 0 says there is no type information, which agrees with GetTypeInfo returning
    // E_NOTIMPL.
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatFromMenu(VARIANT_BOOL* accepted)
{
    return m_pInner->SetFormatFromMenu(accepted);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatMP2(LONG frequency, LONG bitrate, LONG channels)
{
    // Counted before the call goes on, so a format the inner object rejects counts too.
    // SetFormatFromMenu and SetFormatArray leave this counter alone.
    ++setFormatCalls;
    return m_pInner->SetFormatMP2(frequency, bitrate, channels);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatMP3(LONG frequency, LONG bitrate, LONG channels)
{
    ++setFormatCalls;
    return m_pInner->SetFormatMP3(frequency, bitrate, channels);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominalBitrate,
                                                            LONG minimumBitrate, LONG maximumBitrate, LONG quality)
{
    ++setFormatCalls;
    return m_pInner->SetFormatOggVorbis(frequency, channels, nominalBitrate, minimumBitrate, maximumBitrate, quality);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample)
{
    ++setFormatCalls;
    return m_pInner->SetFormatPCM(frequency, channels, bitsPerSample);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatWMA(LONG profile)
{
    ++setFormatCalls;
    return m_pInner->SetFormatWMA(profile);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::put_WmaFormatEnabled(VARIANT_BOOL enabled)
{
    return m_pInner->put_WmaFormatEnabled(enabled);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_Mp3EncoderType(Mp3EncoderTypeConstants* type)
{
    return m_pInner->get_Mp3EncoderType(type);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::put_Mp3EncoderType(Mp3EncoderTypeConstants type)
{
    return m_pInner->put_Mp3EncoderType(type);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::IsFormatMpegAvailable(LONG frequency, LONG bitrate, LONG channels,
                                                               VARIANT_BOOL* accepted)
{
    // The inner object is asked first because it may write the answer itself; the refusal must
    // come last to stand. Its HRESULT is kept, so S_OK with VARIANT_TRUE becomes S_OK with
    // VARIANT_FALSE: a format that is not available, not a failed call.
    const HRESULT hr = m_pInner->IsFormatMpegAvailable(frequency, bitrate, channels, accepted);
    if (refuseFormats && accepted != nullptr)
        *accepted = VARIANT_FALSE;
    return hr;
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::IsFormatOggVorbisAvailable(LONG frequency, LONG channels, LONG nominalBitrate,
                                                                    LONG minimumBitrate, LONG maximumBitrate,
                                                                    VARIANT_BOOL* accepted)
{
    const HRESULT hr = m_pInner->IsFormatOggVorbisAvailable(frequency, channels, nominalBitrate, minimumBitrate,
                                                            maximumBitrate, accepted);
    if (refuseFormats && accepted != nullptr)
        *accepted = VARIANT_FALSE;
    return hr;
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::OpenFile(BSTR fileName, FormatTypeConstants fileType, OpenModeConstants mode)
{
    // Each opened file starts with a full allowance of reads and without an earlier create error.
    m_ownError = 0;
    m_reads = 0;
    return m_pInner->OpenFile(fileName, fileType, mode);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::CreateFile(BSTR fileName, FormatTypeConstants fileType)
{
    // Assigned on success as well, so a createError of 0 clears the number left by an earlier
    // refusal. When it is not 0, the inner object never hears of the file.
    m_ownError = createError;
    if (createError != 0)
        return FailWith(E_FAIL, L"The file could not be created.");
    return m_pInner->CreateFile(fileName, fileType);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::ReadFile(LONG sampleCount, VARIANT* samples)
{
    // With readsBeforeEnd at 2, the calls that find m_reads at 0 and 1 pass on and the third gets
    // the empty array. With 0 the first read is already the end. Reads past the end are not
    // counted, so the end lasts until OpenFile.
    if (readsBeforeEnd >= 0 && m_reads >= readsBeforeEnd) {
        // An empty array, as at the end of a file.
        ::VariantInit(samples);
        samples->vt = VT_ARRAY | VT_I2;
        samples->parray = ::SafeArrayCreateVector(VT_I2, 0, 0);
        return S_OK;
    }
    ++m_reads;
    return m_pInner->ReadFile(sampleCount, samples);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::WriteFile(VARIANT* samples)
{
    // Counting comes before the comparison, so the first write is number 1 and a failingWrite of 0
    // matches none. With 3, writes 1 and 2 pass on, the third fails without reaching the inner
    // object, and a fourth would pass on again.
    if (++writes == failingWrite)
        return FailWith(writeFailure, writeText);
    return m_pInner->WriteFile(samples);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::CloseFile()
{
    return m_pInner->CloseFile();
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::SetFormatArray(LONG frequency, LONG channels)
{
    return m_pInner->SetFormatArray(frequency, channels);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_ArrayFrequency(LONG* frequency)
{
    return m_pInner->get_ArrayFrequency(frequency);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_ArrayChannels(LONG* channels)
{
    return m_pInner->get_ArrayChannels(channels);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_nChannels(LONG* channels)
{
    return m_pInner->get_nChannels(channels);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_nSamples(LONG* samples)
{
    return m_pInner->get_nSamples(samples);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_FormatString(BSTR* text)
{
    return m_pInner->get_FormatString(text);
}

HRESULT STDMETHODCALLTYPE FakeAudioFile::get_LastErrorNum(LONG* error)
{
    // A null pointer skips the stored number and is left to the inner object.
    if (m_ownError != 0 && error != nullptr) {
        *error = m_ownError;
        return S_OK;
    }
    return m_pInner->get_LastErrorNum(error);
}
