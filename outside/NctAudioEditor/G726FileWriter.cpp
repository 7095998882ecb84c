/*
 * Turns a mono 8 kHz clip into G.726 codes with libavcodec and writes the packets to the part file
 * as they come, without any header. ForEachBlock hands over blocks whose size has nothing to do
 * with the codec's frame size, so samples wait in a pending buffer until a whole codec frame is
 * there. Begin has to succeed before the first Encode, and End comes once, after the last block,
 * to code the remainder and drain the encoder.
 */
#include "EncodedFile.h"

#include "FfmpegDeleter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstring>
#include <memory>
#include <vector>

namespace {

class CG726Encoder
{
public:
    explicit CG726Encoder(CPartFile& file) : m_file(file) {}

    HRESULT Begin(const PcmClip& clip, int bitsPerCode)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_ADPCM_G726LE);
        if (!codec)
            return E_FAIL;
        m_context.reset(avcodec_alloc_context3(codec));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_context || !m_frame || !m_packet)
            return E_OUTOFMEMORY;
        m_context->sample_rate = static_cast<int>(clip.sampleRate);
        av_channel_layout_default(&m_context->ch_layout, clip.channels);
        m_context->sample_fmt = AV_SAMPLE_FMT_S16;
        // The encoder takes its code size from bit rate over sample rate: 4 bits at 8000 Hz gives
        // 32000 bit/s. Rate, layout, format and bit rate must stand before avcodec_open2, which
        // checks them and sets frame_size.
        m_context->bit_rate = static_cast<int64_t>(bitsPerCode) * clip.sampleRate;
        m_context->time_base = {1, m_context->sample_rate};
        if (avcodec_open2(m_context.get(), codec, nullptr) < 0)
            return E_INVALIDARG;
        return S_OK;
    }

    // Samples in; whole codec frames go to the encoder.
    HRESULT Encode(const int16_t* samples, size_t frames)
    {
        m_pending.insert(m_pending.end(), samples, samples + frames);
        const size_t frameSize = static_cast<size_t>(m_context->frame_size);
        size_t used = 0;
        // With a frame size of 1000 and 2500 samples pending, two frames go out, used ends at 2000
        // and 500 samples wait for the next call. Erasing once after the loop saves moving the
        // rest for each frame.
        for (; m_pending.size() - used >= frameSize; used += frameSize)
            if (HRESULT hr = EncodeFrame(m_pending.data() + used, frameSize); FAILED(hr))
                return hr;
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(used));
        return S_OK;
    }

    // The rest as a shorter last frame, the encoder drained.
    HRESULT End()
    {
        if (!m_pending.empty()) {
            const HRESULT hr = EncodeFrame(m_pending.data(), m_pending.size());
            if (FAILED(hr))
                return hr;
        }
        // A null frame puts the encoder into draining, after which it takes no more input.
        return Send(nullptr);
    }

private:
    HRESULT EncodeFrame(const int16_t* samples, size_t frames)
    {
        // These fields are set anew for each frame because av_frame_unref below resets them, and
        // av_frame_get_buffer needs them to size the buffer.
        m_frame->nb_samples = static_cast<int>(frames);
        m_frame->format = AV_SAMPLE_FMT_S16;
        m_frame->sample_rate = m_context->sample_rate;
        if (av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout) < 0 ||
            av_frame_get_buffer(m_frame.get(), 0) < 0)
            return E_OUTOFMEMORY;
        std::memcpy(m_frame->data[0], samples, frames * sizeof(int16_t));
        const HRESULT hr = Send(m_frame.get());
        av_frame_unref(m_frame.get());
        return hr;
    }

    HRESULT Send(const AVFrame* frame)
    {
        if (avcodec_send_frame(m_context.get(), frame) < 0)
            return E_FAIL;
        // One frame can yield no packet or several, so packets are taken until the encoder wants
        // more input (EAGAIN) or is drained (EOF). Both are the normal end.
        for (;;) {
            const int received = avcodec_receive_packet(m_context.get(), m_packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return S_OK;
            if (received < 0)
                return E_FAIL;
            const HRESULT hr = m_file.Write(m_packet->data, static_cast<DWORD>(m_packet->size));
            // Released before the result is checked, so a failed write leaves no packet data held.
            av_packet_unref(m_packet.get());
            if (FAILED(hr))
                return hr;
        }
    }

    CPartFile& m_file;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    std::vector<int16_t> m_pending;
};

}  // namespace

// The bare G.726 bitstream (8 kHz mono), codes packed from the lowest bit on.
HRESULT WriteG726File(CPartFile& file, const PcmClip& clip, int bitsPerCode, const ProgressCallback& progress)
{
    if (clip.channels != 1 || clip.sampleRate != 8000)
        return E_INVALIDARG;
    CG726Encoder encoder(file);
    HRESULT hr = encoder.Begin(clip, bitsPerCode);
    if (FAILED(hr))
        return hr;
    hr = ForEachBlock(clip, progress,
                      [&](const int16_t* samples, size_t frames) { return encoder.Encode(samples, frames); });
    return SUCCEEDED(hr) ? encoder.End() : hr;
}
