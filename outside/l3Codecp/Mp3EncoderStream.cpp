/*
 * Turns 16-bit PCM from ACM conversion calls into MP3 data with LAME and hands it out in pieces
 * that fit the caller's buffer. Open builds a stream and sets up its encoder through Restart, so
 * Convert starts with an initialised one. Convert then drives the rest: it restarts when a new
 * stream begins, encodes the source, flushes at the end and copies out of m_pending, the queue
 * that Encode and Flush append to. m_used and m_ended record how far the stream has come and
 * decide when a fresh encoder is needed.
 */
#include "Mp3EncoderStream.h"

#include "Mp3Formats.h"

#include <algorithm>

namespace {

// LAME's bound on the output of one call: 1.25 times the samples per channel
// plus 7200 bytes, which also holds a flush.
const DWORD kOutputReserve = 7200;

DWORD LameOutputBound(DWORD frames)
{
    // The extra 1 covers the fraction lost in frames / 4. For 1152 frames the bound is 1152 + 288
    // + 1 + 7200 = 8641 bytes.
    return frames + frames / 4 + 1 + kOutputReserve;
}

}  // namespace

std::unique_ptr<CMp3EncoderStream> CMp3EncoderStream::Open(const WAVEFORMATEX& pcm, const WAVEFORMATEX& mp3)
{
    std::unique_ptr<CMp3EncoderStream> stream(new CMp3EncoderStream(pcm, mp3));
    if (!stream->Restart())
        return nullptr;
    return stream;
}

CMp3EncoderStream::~CMp3EncoderStream()
{
    if (m_lame != nullptr)
        lame_close(m_lame);
}

DWORD CMp3EncoderStream::OutputBound(const WAVEFORMATEX& pcm, DWORD sourceBytes)
{
    return LameOutputBound(sourceBytes / pcm.nBlockAlign);
}

DWORD CMp3EncoderStream::InputFitting(const WAVEFORMATEX& pcm, DWORD destinationBytes)
{
    // Below this size the unsigned subtraction that follows could wrap around to a huge value.
    if (destinationBytes < LameOutputBound(1))
        return 0;
    // The inverse of LameOutputBound: 8641 bytes give (8641 - 7201) * 4 / 5 = 1152 frames.
    const DWORD frames = (destinationBytes - kOutputReserve - 1) * 4 / 5;
    return frames * pcm.nBlockAlign;
}

bool CMp3EncoderStream::Restart()
{
    // The old encoder goes with any audio it still holds, but m_pending stays, so bytes already
    // encoded go out ahead of the new stream's.
    if (m_lame != nullptr)
        lame_close(m_lame);
    m_lame = lame_init();
    m_used = false;
    m_ended = false;
    if (m_lame == nullptr)
        return false;
    lame_set_in_samplerate(m_lame, static_cast<int>(m_pcm.nSamplesPerSec));
    lame_set_out_samplerate(m_lame, static_cast<int>(m_mp3.nSamplesPerSec));
    lame_set_num_channels(m_lame, m_pcm.nChannels);
    lame_set_mode(m_lame, m_mp3.nChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(m_lame, vbr_off);
    lame_set_brate(m_lame, static_cast<int>(l3codec::Mp3Kbps(m_mp3)));
    // A stream of frames only: no Info frame, no ID3 tag.
    lame_set_bWriteVbrTag(m_lame, 0);
    lame_set_write_id3tag_automatic(m_lame, 0);
    return lame_init_params(m_lame) >= 0;
}

MMRESULT CMp3EncoderStream::Encode(const BYTE* pcm, DWORD frames)
{
    const size_t before = m_pending.size();
    // The queue grows by the worst case, LAME writes behind the bytes already waiting, and the
    // second resize cuts off the unused rest. After an error the queue is as it was before.
    m_pending.resize(before + LameOutputBound(frames));
    const auto* samples = reinterpret_cast<const short*>(pcm);
    const int size = static_cast<int>(m_pending.size() - before);
    // lame_encode_buffer takes one pointer per channel, so mono passes the same samples twice; the
    // interleaved call expects two channels.
    const int written = m_pcm.nChannels == 1
                            ? lame_encode_buffer(m_lame, samples, samples, static_cast<int>(frames),
                                                 m_pending.data() + before, size)
                            : lame_encode_buffer_interleaved(m_lame, const_cast<short*>(samples),
                                                             static_cast<int>(frames), m_pending.data() + before, size);
    m_pending.resize(before + static_cast<size_t>(std::max(written, 0)));
    return written < 0 ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
}

MMRESULT CMp3EncoderStream::Flush()
{
    const size_t before = m_pending.size();
    m_pending.resize(before + kOutputReserve);
    const int written = lame_encode_flush(m_lame, m_pending.data() + before, static_cast<int>(kOutputReserve));
    m_pending.resize(before + static_cast<size_t>(std::max(written, 0)));
    // Set even when the flush fails, so that further audio gets a fresh encoder.
    m_ended = true;
    return written < 0 ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
}

MMRESULT CMp3EncoderStream::Convert(ACMDRVSTREAMHEADER& header)
{
    const DWORD frames = header.cbSrcLength / m_pcm.nBlockAlign;
    // A call after the end only hands out what is left, unless it brings audio.
    if (((header.fdwConvert & ACM_STREAMCONVERTF_START) != 0 && m_used) || (m_ended && frames > 0)) {
        if (!Restart())
            return MMSYSERR_ERROR;
    }
    MMRESULT result = MMSYSERR_NOERROR;
    if (frames > 0) {
        m_used = true;
        result = Encode(header.pbSrc, frames);
    }
    // m_ended keeps a repeated end call, made to collect leftover output, from flushing again.
    if (result == MMSYSERR_NOERROR && (header.fdwConvert & ACM_STREAMCONVERTF_END) != 0 && !m_ended)
        result = Flush();
    if (result != MMSYSERR_NOERROR)
        return result;
    // A partial block at the end is left unused: with 4-byte blocks, 4098 source bytes make 1024
    // frames and 4096 bytes used.
    header.cbSrcLengthUsed = frames * m_pcm.nBlockAlign;
    const DWORD copied = static_cast<DWORD>(std::min<size_t>(m_pending.size(), header.cbDstLength));
    std::copy_n(m_pending.begin(), copied, header.pbDst);
    m_pending.erase(m_pending.begin(), m_pending.begin() + copied);
    header.cbDstLengthUsed = copied;
    return MMSYSERR_NOERROR;
}
