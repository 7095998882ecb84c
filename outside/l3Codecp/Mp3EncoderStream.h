// One conversion stream of the codec: 16-bit PCM into MPEG layer-3 through
// LAME. What LAME gives out and the caller's buffer cannot take yet is kept
// for the next conversion.
#pragma once

#include "AcmDriverTypes.h"

#include <lame/lame.h>

#include <memory>
#include <vector>

class CMp3EncoderStream
{
public:
    // The stream between the two formats, which the codec must support;
    // nullptr when LAME refuses them.
    static std::unique_ptr<CMp3EncoderStream> Open(const WAVEFORMATEX& pcm, const WAVEFORMATEX& mp3);
    ~CMp3EncoderStream();
    CMp3EncoderStream(const CMp3EncoderStream&) = delete;
    CMp3EncoderStream& operator=(const CMp3EncoderStream&) = delete;

    // The most output bytes that one conversion of sourceBytes can give, the
    // end's flush included; and the most source bytes whose output fits into
    // destinationBytes (0 when not even one frame does).
    static DWORD OutputBound(const WAVEFORMATEX& pcm, DWORD sourceBytes);
    static DWORD InputFitting(const WAVEFORMATEX& pcm, DWORD destinationBytes);

    // Encodes the header's whole source frames into its destination, starting
    // a new MP3 stream on ACM_STREAMCONVERTF_START (or after an end) and
    // flushing the encoder on ACM_STREAMCONVERTF_END.
    MMRESULT Convert(ACMDRVSTREAMHEADER& header);

private:
    CMp3EncoderStream(const WAVEFORMATEX& pcm, const WAVEFORMATEX& mp3) : m_pcm(pcm), m_mp3(mp3) {}
    bool Restart();
    MMRESULT Encode(const BYTE* pcm, DWORD frames);
    MMRESULT Flush();

    WAVEFORMATEX m_pcm;
    WAVEFORMATEX m_mp3;
    lame_t m_lame = nullptr;
    bool m_used = false;
    bool m_ended = false;
    std::vector<BYTE> m_pending;
};
