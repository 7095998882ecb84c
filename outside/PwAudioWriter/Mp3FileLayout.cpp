/*
 * Writes MPEG audio frames behind a tag that is built once, in the constructor. Write remembers
 * where the first non-empty sample went and how long it was, so that a later preroll sample can
 * replace it in place. The file has no sizes to fill in at the end, so Complete only reports
 * success.
 */
#include "Mp3FileLayout.h"

#include "Id3Tag.h"
#include "PcmFormat.h"

#include <mmreg.h>

#include <algorithm>

namespace {

// Whether a frame carries a Xing or Info tag (after its header and side information).
bool IsInfoFrame(const BYTE* data, long size)
{
    // The search covers 64 bytes, or the whole sample if it is shorter.
    const std::string frame(reinterpret_cast<const char*>(data), static_cast<size_t>(std::min(size, 64L)));
    return frame.find("Xing") != std::string::npos || frame.find("Info") != std::string::npos;
}

}  // namespace

CMp3FileLayout::CMp3FileLayout(const CAudioTags& tags) : m_tag(BuildId3v2Tag(tags))
{
}

HRESULT CMp3FileLayout::Begin(CPartFile& file)
{
    return m_tag.empty() ? S_OK : file.Write(m_tag.data(), static_cast<DWORD>(m_tag.size()));
}

HRESULT CMp3FileLayout::Write(CPartFile& file, IMediaSample* sample)
{
    const long size = sample->GetActualDataLength();
    BYTE* data = nullptr;
    const HRESULT hr = sample->GetPointer(&data);
    if (FAILED(hr))
        return hr;
    // With equal sizes the overwrite ends where the first sample ended and leaves the second
    // untouched. A sample that fails one of the tests is appended.
    if (m_firstOffset >= 0 && size == m_firstSize && sample->IsPreroll() == S_OK && IsInfoFrame(data, size))
        return file.WriteAt(m_firstOffset, data, static_cast<DWORD>(size));
    if (m_firstOffset < 0 && size > 0) {
        m_firstOffset = file.Size();
        m_firstSize = size;
    }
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
