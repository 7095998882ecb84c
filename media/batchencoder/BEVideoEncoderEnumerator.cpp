/*
 * Answers queries about the available encoders from two fixed lists, which the constructor fills
 * with one entry each. The lists have separate locks, and the video queries hold theirs while they
 * read. Video entries are handed out as copies, so a caller's result does not depend on the lock
 * afterwards.
 */
#include "BEVideoEncoderEnumerator.h"

#include "PSXml.h"
#include "QVM2CodecDocuments.h"

const IID IID_IBEVideoEncodersEnumerator = {
    0x21F8AE64, 0x44DD, 0x42DF, {0xBB, 0xE3, 0x2B, 0x38, 0x7A, 0xA6, 0x2B, 0xF9}};
const IID IID_IBEAudioEncodersEnumerator = {
    0x90BE676D, 0x19A2, 0x44F1, {0xB0, 0xA4, 0x2F, 0x3C, 0x3D, 0xB8, 0x2A, 0xCC}};

namespace {

typedef std::lock_guard<std::recursive_mutex> Lock;

// The QVM2 video encoder filter.
const BEEncoderInfo kQvm2Encoder = {
    {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}}, "QVM2 Encoder", L" ", 25932, 4};

// The AMR audio encoder filter.
const BEEncoderInfo kAmrEncoder = {{0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}},
                                   "AMR Audio Encoder",
                                   L" ",
                                   25884,
                                   3};

}  // namespace

CDSLibBEVideoEncoderEnumerator::CDSLibBEVideoEncoderEnumerator()
{
    BuildVideoEncoders();
    BuildAudioEncoders();
}

HRESULT CDSLibBEVideoEncoderEnumerator::BuildVideoEncoders()
{
    Lock lock(m_videoLock);
    // assign replaces the contents, so a repeated call still leaves exactly one entry.
    m_video.assign(1, kQvm2Encoder);
    return S_OK;
}

HRESULT CDSLibBEVideoEncoderEnumerator::BuildAudioEncoders()
{
    Lock lock(m_audioLock);
    m_audio.assign(1, kAmrEncoder);
    return S_OK;
}

HRESULT CDSLibBEVideoEncoderEnumerator::GetEncoderCount(long, long* count)
{
    if (!count)
        return E_POINTER;
    Lock lock(m_videoLock);
    *count = static_cast<long>(m_video.size());
    return S_OK;
}

HRESULT CDSLibBEVideoEncoderEnumerator::GetEncoder(long, long index, BEEncoderInfo* info)
{
    if (!info)
        return E_POINTER;
    Lock lock(m_videoLock);
    // The sign is tested before the cast, which would turn -1 into a huge index. With one entry,
    // only index 0 is valid.
    if (index < 0 || static_cast<size_t>(index) >= m_video.size())
        return E_INVALIDARG;
    *info = m_video[index];
    return S_OK;
}

// Both numbers are ignored: the text is always the XML of freshly constructed profiles. The return
// value is S_FALSE even though the text has been written, so a caller must not take only S_OK for
// an answer.
HRESULT CDSLibBEVideoEncoderEnumerator::GetEncoderProfilesXml(long, long, std::string* text)
{
    if (!text)
        return E_POINTER;
    Lock lock(m_videoLock);
    CDSLibQVM2EncoderProfiles profiles;
    *text = PSSaveToXml(&profiles);
    return S_FALSE;
}

HRESULT CDSLibBEVideoEncoderEnumerator::GetAudioEncoderCount(long, long* count)
{
    // The null check comes first, as in the video queries. With a valid pointer the call returns
    // E_NOTIMPL and leaves the caller's value unwritten, so the value must not be used.
    return count ? E_NOTIMPL : E_POINTER;
}

HRESULT CDSLibBEVideoEncoderEnumerator::GetAudioEncoder(long, long, BEEncoderInfo* info)
{
    return info ? E_NOTIMPL : E_POINTER;
}
