/*
 * Runs PCM through an ACM driver by way of two buffers of its own. Open sizes the buffers and
 * prepares one header over them, Convert copies input in and appends the output, and Close undoes
 * it all. Convert works only between a successful Open and Close.
 */
#include "AcmEncodeStream.h"

#include <vfwmsgs.h>

#include <cstring>

HRESULT CAcmEncodeStream::Open(const WAVEFORMATEX& pcm, const WAVEFORMATEX& target, DWORD pieceBytes)
{
    Close();
    WAVEFORMATEX source = pcm;
    source.cbSize = 0;
    // The ACM takes the formats as not constant.
    auto* wanted = const_cast<WAVEFORMATEX*>(&target);
    if (acmStreamOpen(&m_stream, nullptr, &source, wanted, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) {
        m_stream = nullptr;
        return VFW_E_TYPE_NOT_ACCEPTED;
    }
    DWORD targetBytes = 0;
    if (acmStreamSize(m_stream, pieceBytes, &targetBytes, ACM_STREAMSIZEF_SOURCE) != 0 || targetBytes == 0) {
        Close();
        return E_FAIL;
    }
    // The prepared header points into both vectors, so neither may be resized until Close has
    // unprepared it.
    m_source.assign(pieceBytes, 0);
    m_target.assign(targetBytes, 0);
    m_header = {};
    m_header.cbStruct = sizeof(m_header);
    m_header.pbSrc = m_source.data();
    m_header.cbSrcLength = pieceBytes;
    m_header.pbDst = m_target.data();
    m_header.cbDstLength = targetBytes;
    if (acmStreamPrepareHeader(m_stream, &m_header, 0) != 0) {
        Close();
        return E_FAIL;
    }
    m_prepared = true;
    return S_OK;
}

void CAcmEncodeStream::Close()
{
    // The header has to be unprepared while the stream is still open. Each step checks its own
    // state, so Close may be called again or after a partly failed Open.
    if (m_prepared) {
        // Unpreparing wants the lengths it prepared.
        m_header.cbSrcLength = static_cast<DWORD>(m_source.size());
        m_header.cbDstLength = static_cast<DWORD>(m_target.size());
        acmStreamUnprepareHeader(m_stream, &m_header, 0);
    }
    m_prepared = false;
    if (m_stream != nullptr)
        acmStreamClose(m_stream, 0);
    m_stream = nullptr;
}

HRESULT CAcmEncodeStream::Convert(const BYTE* data, DWORD size, DWORD flags, DWORD& used, std::string& output)
{
    used = 0;
    if (!m_prepared || size > m_source.size())
        return E_UNEXPECTED;
    if (size > 0)
        memcpy(m_source.data(), data, size);
    m_header.cbSrcLength = size;
    m_header.cbSrcLengthUsed = 0;
    m_header.cbDstLengthUsed = 0;
    // Only whole blocks are converted, so used can be less than size; the caller must offer the
    // rest again.
    if (acmStreamConvert(m_stream, &m_header, flags | ACM_STREAMCONVERTF_BLOCKALIGN) != 0)
        return E_FAIL;
    used = m_header.cbSrcLengthUsed;
    output.append(reinterpret_cast<const char*>(m_target.data()), m_header.cbDstLengthUsed);
    return S_OK;
}
