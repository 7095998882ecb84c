/*
 * Sets up the FLV multiplexer and accepts a job only when the writer filter exists and there is
 * exactly one video stream.
 */
#include "BEFlvWriter.h"

#include "OutsideFilterClsids.h"

CDSLibBEFlvWriter::CDSLibBEFlvWriter(CDSLibGraph* graph)
    : CDSLibBEMuxerPassesWriter(graph, CLSID_FlvFileMuxer, BE_MP4_PASSES)
{
}

HRESULT CDSLibBEFlvWriter::SetFormatSettings(CPSDOM* settings)
{
    CAutoLock lock(m_lock);
    return SetSettingsAndAddWriter(settings, L"FLV Muxer");
}

HRESULT CDSLibBEFlvWriter::SetChapters(CDSLibBEJobEntry* job)
{
    return job && m_writerFilter ? S_FALSE : E_POINTER;
}

HRESULT CDSLibBEFlvWriter::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    // No video stream fails just as two or more do.
    return m_videoStreams.size() == 1 ? S_OK : E_FAIL;
}
