// An audio file object that passes every call on to a real one, except for
// the failures a test asks for: refused formats, a failing create or write,
// reads that end early.
#pragma once

#include <NctAudio.h>

#include <wrl/client.h>

class FakeAudioFile : public IAudioFile2, public ISupportErrorInfo
{
public:
    explicit FakeAudioFile(IAudioFile2* pInner) : m_pInner(pInner) {}

    // IsFormatMpegAvailable and IsFormatOggVorbisAvailable answer "no".
    bool refuseFormats = false;
    // CreateFile fails with this LastErrorNum (0: passed on).
    LONG createError = 0;
    // The write of this number (1 the first, counted over all files) fails
    // with writeFailure and writeText.
    int failingWrite = 0;
    HRESULT writeFailure = E_FAIL;
    LPCWSTR writeText = L"";
    // ReadFile gives nothing after this many arrays (-1: passed on).
    int readsBeforeEnd = -1;

    int setFormatCalls = 0;
    int writes = 0;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    // IDispatch: not used through the dispatch table.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override
    {
        return riid == IID_IAudioFile2 ? S_OK : S_FALSE;
    }

    // IAudioFile2
    HRESULT STDMETHODCALLTYPE SetFormatFromMenu(VARIANT_BOOL* accepted) override;
    HRESULT STDMETHODCALLTYPE SetFormatMP2(LONG frequency, LONG bitrate, LONG channels) override;
    HRESULT STDMETHODCALLTYPE SetFormatMP3(LONG frequency, LONG bitrate, LONG channels) override;
    HRESULT STDMETHODCALLTYPE SetFormatOggVorbis(LONG frequency, LONG channels, LONG nominalBitrate,
                                                 LONG minimumBitrate, LONG maximumBitrate, LONG quality) override;
    HRESULT STDMETHODCALLTYPE SetFormatPCM(LONG frequency, LONG channels, LONG bitsPerSample) override;
    HRESULT STDMETHODCALLTYPE SetFormatWMA(LONG profile) override;
    HRESULT STDMETHODCALLTYPE put_WmaFormatEnabled(VARIANT_BOOL enabled) override;
    HRESULT STDMETHODCALLTYPE get_Mp3EncoderType(Mp3EncoderTypeConstants* type) override;
    HRESULT STDMETHODCALLTYPE put_Mp3EncoderType(Mp3EncoderTypeConstants type) override;
    HRESULT STDMETHODCALLTYPE IsFormatMpegAvailable(LONG frequency, LONG bitrate, LONG channels,
                                                    VARIANT_BOOL* accepted) override;
    HRESULT STDMETHODCALLTYPE IsFormatOggVorbisAvailable(LONG frequency, LONG channels, LONG nominalBitrate,
                                                         LONG minimumBitrate, LONG maximumBitrate,
                                                         VARIANT_BOOL* accepted) override;
    HRESULT STDMETHODCALLTYPE OpenFile(BSTR fileName, FormatTypeConstants fileType, OpenModeConstants mode) override;
    HRESULT STDMETHODCALLTYPE CreateFile(BSTR fileName, FormatTypeConstants fileType) override;
    HRESULT STDMETHODCALLTYPE ReadFile(LONG sampleCount, VARIANT* samples) override;
    HRESULT STDMETHODCALLTYPE WriteFile(VARIANT* samples) override;
    HRESULT STDMETHODCALLTYPE CloseFile() override;
    HRESULT STDMETHODCALLTYPE SetFormatArray(LONG frequency, LONG channels) override;
    HRESULT STDMETHODCALLTYPE get_ArrayFrequency(LONG* frequency) override;
    HRESULT STDMETHODCALLTYPE get_ArrayChannels(LONG* channels) override;
    HRESULT STDMETHODCALLTYPE get_nChannels(LONG* channels) override;
    HRESULT STDMETHODCALLTYPE get_nSamples(LONG* samples) override;
    HRESULT STDMETHODCALLTYPE get_FormatString(BSTR* text) override;
    HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) override;

private:
    Microsoft::WRL::ComPtr<IAudioFile2> m_pInner;
    ULONG m_references = 1;
    int m_reads = 0;
    // Set by a failed CreateFile; cleared by the next call that passes on.
    LONG m_ownError = 0;
};
