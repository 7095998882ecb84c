// "PW Audio Writer": writes the audio of its input into a WAV file (integer
// PCM), an MP3 file (MPEG audio frames behind an ID3v2 tag), an Ogg file
// (Vorbis packets, whose encoder writes the tags) or a WMA file (16-bit PCM
// that it encodes to WMA version 2 itself), with the tags given before the
// file begins. Its first input takes the encoded stream, its
// second the source's stream taken over as it is; one of them is connected.
#pragma once

#include "AudioSinkFilter.h"
#include "AudioTags.h"
#include "IAudioWriterControl.h"

class CAudioWriter : public CAudioSinkFilter, public IAudioWriterControl, public ITagWriter
{
public:
    explicit CAudioWriter(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IAudioWriterControl
    HRESULT STDMETHODCALLTYPE SetOutputFormat(GUID format) override;
    HRESULT STDMETHODCALLTYPE ReservedSlot4() override;
    HRESULT STDMETHODCALLTYPE DiscardFile() override;
    HRESULT STDMETHODCALLTYPE GetOutputSize(LONGLONG* bytes) override;
    HRESULT STDMETHODCALLTYPE FinishFile() override;

    // ITagWriter
    HRESULT STDMETHODCALLTYPE AddTag(LPCSTR key, LPCSTR value) override;

protected:
    HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) override;
    HRESULT CreateLayout(const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout) override;

private:
    // Guards the format and the tags, which the filter lock's holders read.
    CCritSec m_settingsLock;
    GUID m_format = AUDIO_FILE_TYPE_WAV;
    CAudioTags m_tags;
};
