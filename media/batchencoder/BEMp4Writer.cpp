/*
 * Sets up an MP4 writer filter for one of three container choices and fills it with chapter marks
 * and texts. SetFormatSettings has to come first: it adds the filter that SetChapters,
 * SetMetadata, SetOutputFile and Validate refuse to work without, and it picks the extension that
 * SetOutputFile puts on the path. The passes themselves are built by the base class under the
 * rules of BE_MP4_PASSES.
 */
#include "BEMp4Writer.h"

#include "BECmFormatSettings.h"
#include "BEJobEntry.h"
#include "IMp4WriterConfig.h"
#include "OutsideFilterClsids.h"

CDSLibBEMp4Writer::CDSLibBEMp4Writer(CDSLibGraph* graph)
    : CDSLibBEMuxerPassesWriter(graph, CLSID_PwMp4Writer, BE_MP4_PASSES)
{
}

HRESULT CDSLibBEMp4Writer::SetFormatSettings(CPSDOM* settings)
{
    CAutoLock lock(m_lock);
    HRESULT hr = SetSettingsAndAddWriter(settings, L"MP4 Writer");
    if (FAILED(hr))
        return hr;
    ComPtr<IMp4WriterConfig> config;
    hr = m_writerFilter.As(IID_IMp4WriterConfig, config);
    // AVI is a start value that the switch below rejects; SelectedContainer has to replace it with
    // the job's container.
    BEContainerFormat container = eCONTAINERFORMAT_AVI;
    if (SUCCEEDED(hr) && !SelectedContainer(&container))
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        CDSLibBECmFileFormatSettings& format = *m_formatSettings;
        switch (container) {
        case eCONTAINERFORMAT_MP4: {
            const std::string extension = format.sFileExt.GetValue();
            // The dot is added when the setting lacks it: "m4v" gives ".m4v", ".m4v" stays as it
            // is, and an empty setting gives ".mp4".
            m_fileExtension = extension.empty() ? ".mp4" : extension[0] == '.' ? extension : "." + extension;
            hr = config->SetFileType(MP4_FILE_MP4);
            if (SUCCEEDED(hr))
                hr = config->SetHintTracks(format.bMP4UseHintTracks.GetValue() ? TRUE : FALSE);
            break;
        }
        case eCONTAINERFORMAT_PSP:
            m_fileExtension = ".MP4";
            hr = config->SetFileType(MP4_FILE_PSP);
            break;
        case eCONTAINERFORMAT_3GPP: {
            BOOL usedDefault = FALSE;
            const long variant = format.e3GPPSpecification.GetSelectedValue(&usedDefault);
            // E_FAIL in the flag, not in the returned value, marks a specification that cannot be
            // read, so the flag is tested before the variant is used.
            if (usedDefault == E_FAIL) {
                hr = E_INVALIDARG;
                break;
            }
            m_fileExtension = variant == MP4_FILE_3GPP2 ? ".3g2" : ".3gp";
            hr = config->SetFileType(variant);
            break;
        }
        default:
            hr = E_INVALIDARG;
            break;
        }
    }
    // After a failure the size is taken as 0, so config, which may be null by then, is not
    // touched. A size of 0 or less leaves the filter without a split size.
    const LONGLONG splitBytes = SUCCEEDED(hr) ? SplitSizeToBytes(m_formatSettings->llSplittingSize.GetValue()) : 0;
    if (splitBytes > 0)
        hr = config->SetSplitSize(splitBytes);
    if (FAILED(hr)) {
        // The filter was already added above, so a container that cannot be set up must not leave
        // it behind for the other methods to find.
        Cleanup();
        return hr;
    }
    return S_OK;
}

HRESULT CDSLibBEMp4Writer::SetChapters(CDSLibBEJobEntry* job)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !job)
        return E_POINTER;
    if (job->GetSourceCount() < 1)
        return E_INVALIDARG;
    ComPtr<IMp4WriterConfig> config;
    HRESULT hr = m_writerFilter.As(IID_IMp4WriterConfig, config);
    if (FAILED(hr))
        return hr;
    // Each of the three loops ends at the first null its getter returns, so no counts are needed.
    // A source without segments or a segment without bookmarks adds nothing.
    for (long s = 0; CDSLibBEOneFileSource* source = job->GetSource(s); ++s) {
        for (long g = 0; CDSLibBESourceSegment* segment = source->GetSegment(g); ++g) {
            for (long b = 0; const REFERENCE_TIME* time = segment->GetBookmark(b); ++b)
                config->AddChapter(*time);
        }
    }
    return S_FALSE;
}

HRESULT CDSLibBEMp4Writer::SetMetadata(CDSLibBEJobEntry* job)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !job)
        return E_POINTER;
    if (job->GetSourceCount() < 1)
        return E_INVALIDARG;
    ComPtr<IMp4WriterMetadata> metadata;
    HRESULT hr = m_writerFilter.As(IID_IMp4WriterMetadata, metadata);
    if (FAILED(hr))
        return hr;
    for (long s = 0; CDSLibBEOneFileSource* source = job->GetSource(s); ++s) {
        for (long g = 0; CDSLibBESourceSegment* segment = source->GetSegment(g); ++g) {
            // Empty texts are handed over too, so an empty title in the last segment follows the
            // title of an earlier one.
            metadata->SetArtist(segment->cMetaArtist.c_str());
            metadata->SetTitle(segment->cMetaTitle.c_str());
            metadata->SetComment(segment->cMetaComment.c_str());
        }
    }
    return S_OK;
}

HRESULT CDSLibBEMp4Writer::SetOutputFile(LPCSTR path, long)
{
    CAutoLock lock(m_lock);
    if (!m_writerFilter || !path)
        return E_POINTER;
    // The extension chosen by SetFormatSettings goes in with the path, and m_actualOutputFile
    // receives the resulting name. The mode argument plays no part.
    return SetSinkFileNameWithExtension(path, m_fileExtension, m_actualOutputFile);
}

HRESULT CDSLibBEMp4Writer::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    // Exactly one video stream is required: none or two give E_FAIL. The sound streams are not
    // checked.
    return m_videoStreams.size() == 1 ? S_OK : E_FAIL;
}
