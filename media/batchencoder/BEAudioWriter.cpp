/*
 * Drives the audio writer filter for jobs that produce a sound file without video. The format
 * settings come first: they put the filter into the graph and tell it the file type. A pass then
 * connects the source's single audio pin, and the tags are handed over through a separate
 * interface of the same filter. The methods that change the writer share the lock and the filter
 * pointer kept by the base class.
 */
#include "BEAudioWriter.h"

#include "BECmFormatSettings.h"
#include "BEJobEntry.h"
#include "DSLibGraph.h"
#include "IAudioWriterControl.h"

CDSLibBEAudioWriter::CDSLibBEAudioWriter(CDSLibGraph* graph) : CDSLibBEBaseWriter(graph, CLSID_PwAudioWriter)
{
}

// MP3 and MPA share one file type. The type is left untouched when the container is refused.
bool BEAudioFileType(BEContainerFormat container, GUID* type)
{
    switch (container) {
    case eCONTAINERFORMAT_AUDIO_MP3:
    case eCONTAINERFORMAT_AUDIO_MPA:
        *type = AUDIO_FILE_TYPE_MP3;
        return true;
    case eCONTAINERFORMAT_AUDIO_OGG:
        *type = AUDIO_FILE_TYPE_OGG_VORBIS;
        return true;
    case eCONTAINERFORMAT_AUDIO_WMA:
        *type = AUDIO_FILE_TYPE_WMA;
        return true;
    case eCONTAINERFORMAT_AUDIO_WAVE:
        *type = AUDIO_FILE_TYPE_WAV;
        return true;
    default:
        return false;
    }
}

HRESULT CDSLibBEAudioWriter::SetFormatSettings(CPSDOM* settings)
{
    CAutoLock lock(m_lock);
    HRESULT hr = SetSettingsAndAddWriter(settings, L"QVM2 Audio Writer");
    if (FAILED(hr))
        return hr;
    ComPtr<IAudioWriterControl> config;
    hr = m_writerFilter.As(IID_IAudioWriterControl, config);
    if (FAILED(hr))
        return hr;
    // The starting value is a container that BEAudioFileType refuses, so it cannot pass for a
    // valid choice.
    BEContainerFormat container = eCONTAINERFORMAT_AVI;
    if (!SelectedContainer(&container))
        return E_INVALIDARG;
    GUID type = GUID_NULL;
    if (!BEAudioFileType(container, &type))
        return E_NOTIMPL;
    hr = config->SetOutputFormat(type);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CDSLibBEAudioWriter::BuildPass(IDSLibCnManager* source, long)
{
    CAutoLock lock(m_lock);
    // Any answer but S_OK ends the pass, including success codes such as S_FALSE, and goes to the
    // caller unchanged.
    const HRESULT ready = ReadyToBuild(source);
    if (ready != S_OK)
        return ready;
    // The writer takes one sound: a source with none or several would lose
    // the job's audio.
    if (source->GetPinCount(DSLIB_PIN_AUDIO) != 1)
        return E_FAIL;
    const HRESULT hr = ConnectAudioStreams(source, 0, false);
    if (FAILED(hr))
        return hr;
    // Set only once the connection stands, so a failed pass does not count as built.
    m_built = true;
    return S_OK;
}

HRESULT CDSLibBEAudioWriter::SetChapters(CDSLibBEJobEntry* job)
{
    // Chapters are not written; S_FALSE reports that without failing the job.
    return job && m_writerFilter ? S_FALSE : E_POINTER;
}

HRESULT CDSLibBEAudioWriter::SetMetadata(CDSLibBEJobEntry* job)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !job)
        return E_POINTER;
    const std::vector<CDSLibMediaComment::Entry> entries = job->GetMediaComment().Entries();
    ComPtr<ITagWriter> tags;
    // A filter without the tag interface is treated like an empty comment, so missing tags do not
    // fail the job.
    if (entries.empty() || FAILED(m_writerFilter.As(IID_ITagWriter, tags)))
        return S_FALSE;
    // The results are not checked: a tag that is refused does not hold back the ones after it.
    for (const CDSLibMediaComment::Entry& entry : entries)
        tags->AddTag(entry.key.c_str(), entry.value.c_str());
    return S_OK;
}

HRESULT CDSLibBEAudioWriter::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    return m_audioStreams.size() == 1 ? S_OK : E_FAIL;
}
