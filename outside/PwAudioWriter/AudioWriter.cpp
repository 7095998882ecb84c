/*
 * Takes the file type and tags that a client sets over COM, and lets the accepted input types and
 * the file layout follow from them. The file type is chosen before an input is connected, since
 * CheckInputType judges offered types by it and CreateLayout later picks the class that writes the
 * bytes. The layouts that take tags turn them into bytes or metadata while they are built, so a
 * tag has to be added before then. Size, completion and abandoning are passed on to the base
 * class.
 */
#include "AudioWriter.h"

#include "FilterModule.h"
#include "WmaFileLayout.h"
#include "Mp3FileLayout.h"
#include "OggFileLayout.h"
#include "PcmFormat.h"
#include "WaveFileLayout.h"

#include <new>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAudioWriter, &CreateModuleObject<CAudioWriter>},
};
// Has to match the number of entries in the table above.
const int g_FilterModuleClassCount = 1;

CAudioWriter::CAudioWriter(IUnknown* outer)
    : CAudioSinkFilter(L"PW Audio Writer", outer, CLSID_PwAudioWriter, {L"Input", L"Direct Input"})
{
}

HRESULT STDMETHODCALLTYPE CAudioWriter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IAudioWriterControl)
        return GetInterface(static_cast<IAudioWriterControl*>(this), ppv);
    if (ppv && riid == IID_ITagWriter)
        return GetInterface(static_cast<ITagWriter*>(this), ppv);
    return CAudioSinkFilter::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CAudioWriter::SetOutputFormat(GUID format)
{
    if (format != AUDIO_FILE_TYPE_WAV && format != AUDIO_FILE_TYPE_MP3 && format != AUDIO_FILE_TYPE_OGG_VORBIS &&
        format != AUDIO_FILE_TYPE_WMA)
        return E_INVALIDARG;
    // The inputs take the types of the file type.
    if (AnyInputConnected())
        return VFW_E_ALREADY_CONNECTED;
    CAutoLock lock(m_settingsLock);
    m_format = format;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioWriter::ReservedSlot4()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CAudioWriter::DiscardFile()
{
    return AbandonFile();
}

HRESULT STDMETHODCALLTYPE CAudioWriter::GetOutputSize(LONGLONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = FileSize();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioWriter::FinishFile()
{
    return CompleteFile();
}

// An empty value is accepted here, while the MP3 and WAV layouts leave such a tag out.
HRESULT STDMETHODCALLTYPE CAudioWriter::AddTag(LPCSTR key, LPCSTR value)
{
    if (!key || !value)
        return E_POINTER;
    if (!*key)
        return E_INVALIDARG;
    CAutoLock lock(m_settingsLock);
    // The exception must not cross the COM boundary, so a lack of memory becomes a result code.
    try {
        m_tags.Add(key, value);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// The pin number plays no part, so both inputs accept the same types. WMA is the narrowest case:
// 16-bit stereo PCM at 44100 Hz fits, the same at 96000 Hz or with six channels does not.
HRESULT CAudioWriter::CheckInputType(int, const AM_MEDIA_TYPE& type)
{
    CAutoLock lock(m_settingsLock);
    PcmFormat pcm;
    bool fits;
    if (m_format == AUDIO_FILE_TYPE_MP3)
        fits = IsMpegAudioType(type);
    else if (m_format == AUDIO_FILE_TYPE_OGG_VORBIS)
        fits = IsVorbisPacketType(type);
    else if (m_format == AUDIO_FILE_TYPE_WMA)
        fits = PcmFormatOf(type, pcm) && pcm.bitsPerSample == 16 && pcm.channels <= 2 && pcm.sampleRate <= 48000;
    else
        fits = PcmFormatOf(type, pcm);
    return fits ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAudioWriter::CreateLayout(const AM_MEDIA_TYPE& type, std::unique_ptr<CAudioFileLayout>& layout)
{
    // Held through the whole choice, so no tag is added while a layout reads them.
    CAutoLock lock(m_settingsLock);
    try {
        PcmFormat pcm;
        if (m_format == AUDIO_FILE_TYPE_MP3)
            layout = std::make_unique<CMp3FileLayout>(m_tags);
        else if (m_format == AUDIO_FILE_TYPE_OGG_VORBIS)
            layout = std::make_unique<COggFileLayout>();
        else if (m_format == AUDIO_FILE_TYPE_WMA && PcmFormatOf(type, pcm))
            return CreateWmaLayout(pcm, m_tags, layout);
        else if (PcmFormatOf(type, pcm))
            layout = std::make_unique<CWaveFileLayout>(pcm, m_tags);
        else
            return VFW_E_TYPE_NOT_ACCEPTED;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
