#include "Mp3FileLayout.h"

#include "Id3Tag.h"
#include "PcmFormat.h"

#include <mmreg.h>

CMp3FileLayout::CMp3FileLayout(const CAudioTags& tags) : m_tag(BuildId3v2Tag(tags)) {}

HRESULT CMp3FileLayout::Begin(CPartFile& file)
{
    return m_tag.empty() ? S_OK : file.Write(m_tag.data(), static_cast<DWORD>(m_tag.size()));
}

HRESULT CMp3FileLayout::Write(CPartFile& file, IMediaSample* sample)
{
    return AppendSampleData(file, sample);
}

HRESULT CMp3FileLayout::Complete(CPartFile&)
{
    return S_OK;
}

bool IsMpegAudioType(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Audio)
        return false;
    return IsWaveTagSubtype(type.subtype, WAVE_FORMAT_MPEGLAYER3) || type.subtype == MEDIASUBTYPE_MPEG1AudioPayload ||
           type.subtype == MEDIASUBTYPE_MPEG1Payload || type.subtype == MEDIASUBTYPE_MPEG2_AUDIO;
}
