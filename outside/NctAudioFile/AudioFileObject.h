// AudioFile2: the windowless audio file object over AudioFileSession. A
// failure sets LastErrorNum, fails the call and leaves its text in the
// thread's error info; a call that succeeds sets LastErrorNum to 0.
#pragma once

#include "AudioFileSession.h"
#include "DShowUnknown.h"
#include "DispatchTable.h"
#include "NctAudio.h"

// Joins the reference counting of CUnknown, the calls by name of DispatchImpl and the promise of
// error texts of ISupportErrorInfo. The session does the audio work, while this class converts
// types and reports failures.
class AudioFileObject : public CUnknown, public DispatchImpl<IAudioFile2>, public ISupportErrorInfo
{
public:
    // The outer object is the one that aggregates this one, or null when it stands alone.
    explicit AudioFileObject(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // The result tells whether an entry was picked; whether the session took the format shows in
    // the HRESULT.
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
    // The Windows headers define CreateFile as a macro, so the declaration, the definition and the
    // dispatch table must be compiled with the same setting of it. The name that scripts use is a
    // string and is not affected.
    HRESULT STDMETHODCALLTYPE CreateFile(BSTR fileName, FormatTypeConstants fileType) override;
    // The VARIANT is overwritten without being cleared, so the caller must pass one that owns
    // nothing.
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
    // Runs an operation of the session and reports its outcome.
    template <class Operation>
    HRESULT Run(Operation&& operation);
    // Meant to be returned directly, as its result is the HRESULT for the client.
    HRESULT Fail(long number, const char* text);

    // Held by value, so it is destroyed together with the object.
    nctfile::AudioFileSession m_session;
    // Written only by Run and Fail. It starts as kErrorNone.
    LONG m_lastError = 0;
};
