/*
 * Encodes 16-bit PCM to WMA version 2 and writes it as ASF through libavcodec and libavformat.
 * WriteWmaFile passes the clip in blocks to CWmaEncoder, which collects whole codec frames,
 * encodes them and hands the packets to the muxer. The muxer's bytes go through CPartFileOutput
 * into the part file. Begin must succeed before Encode, and End comes last, because it encodes the
 * remainder and completes the file.
 */
#include "EncodedFile.h"

#include "FfmpegDeleter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <memory>
#include <vector>

namespace {

constexpr int kBitsPerChannel = 64000;
constexpr int kIoBufferBytes = 64 << 10;

// libavformat's output into the part file, with the seeks that the ASF
// muxer makes to complete its header.
class CPartFileOutput
{
public:
    explicit CPartFileOutput(CPartFile& file) : m_file(file) {}
    ~CPartFileOutput()
    {
        // avio_context_free does not free the buffer, so it goes first. It is taken from the
        // context because libavformat may have replaced the one allocated in Open.
        if (m_io) {
            av_freep(&m_io->buffer);
            avio_context_free(&m_io);
        }
    }
    CPartFileOutput(const CPartFileOutput&) = delete;
    CPartFileOutput& operator=(const CPartFileOutput&) = delete;

    AVIOContext* Open()
    {
        // The buffer must come from av_malloc, since libavformat may free or reallocate it.
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
        if (!buffer)
            return nullptr;
        // The 1 makes the context writable, and no read callback is given. The callbacks get this
        // object's address, so it must stay in place while the context lives.
        m_io = avio_alloc_context(buffer, kIoBufferBytes, 1, this, nullptr, &Write, &Seek);
        if (!m_io)
            av_free(buffer);
        return m_io;
    }
    HRESULT Result() const { return m_result; }

private:
    // Appends when the position is at the file's end and overwrites otherwise, as when the muxer
    // returns to its header. libavformat sees only EIO, so the real HRESULT is kept for Result.
    static int Write(void* opaque, uint8_t* data, int size)
    {
        auto* self = static_cast<CPartFileOutput*>(opaque);
        HRESULT hr = self->m_position == self->m_file.Size()
                         ? self->m_file.Write(data, static_cast<DWORD>(size))
                         : self->m_file.WriteAt(self->m_position, data, static_cast<DWORD>(size));
        if (FAILED(hr)) {
            self->m_result = hr;
            return AVERROR(EIO);
        }
        self->m_position += size;
        return size;
    }
    // Moves only m_position; the file itself is touched by the next Write. Targets before the
    // start or past the end are refused, so no gap can arise.
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<CPartFileOutput*>(opaque);
        // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before the
        // comparison.
        switch (whence & ~AVSEEK_FORCE) {
        // A question about the size, which leaves the position as it is.
        case AVSEEK_SIZE:
            return self->m_file.Size();
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += self->m_position;
            break;
        case SEEK_END:
            offset += self->m_file.Size();
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (offset < 0 || offset > self->m_file.Size())
            return AVERROR(EINVAL);
        return self->m_position = offset;
    }

    CPartFile& m_file;
    AVIOContext* m_io = nullptr;
    int64_t m_position = 0;
    HRESULT m_result = S_OK;
};

// Frees the format context together with its streams. The I/O context in pb is not freed by this
// and stays with CPartFileOutput.
struct FormatFreer
{
    void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};

class CWmaEncoder
{
public:
    explicit CWmaEncoder(CPartFile& file) : m_output(file) {}

    HRESULT Begin(const PcmClip& clip)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        AVFormatContext* raw = nullptr;
        if (!codec || avformat_alloc_output_context2(&raw, nullptr, "asf", nullptr) < 0)
            return E_FAIL;
        // Owned at once, so that every later return frees it.
        m_format.reset(raw);
        m_context.reset(avcodec_alloc_context3(codec));
        m_frame.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        AVStream* stream = avformat_new_stream(m_format.get(), nullptr);
        if (!m_context || !m_frame || !m_packet || !stream)
            return E_OUTOFMEMORY;
        m_context->sample_rate = static_cast<int>(clip.sampleRate);
        av_channel_layout_default(&m_context->ch_layout, clip.channels);
        m_context->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_context->bit_rate = kBitsPerChannel * clip.channels;
        // One tick is one sample frame, which lets m_nextPts simply count frames.
        m_context->time_base = {1, m_context->sample_rate};
        // Such a muxer wants the codec's setup data in the file header. The flag has to be set
        // before the encoder is opened.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_context.get(), codec, nullptr) < 0)
            return E_INVALIDARG;
        if (avcodec_parameters_from_context(stream->codecpar, m_context.get()) < 0)
            return E_FAIL;
        stream->time_base = m_context->time_base;
        m_stream = stream;
        m_format->pb = m_output.Open();
        if (!m_format->pb)
            return E_OUTOFMEMORY;
        // The header needs the stream's codec parameters and the output, so both are set before.
        // This call may also change the stream's time base.
        if (avformat_write_header(m_format.get(), nullptr) < 0)
            return Failure();
        // The encoder sets its frame size when it is opened.
        m_frameSize = static_cast<size_t>(m_context->frame_size);
        return S_OK;
    }

    // Samples in; whole codec frames go to the encoder.
    HRESULT Encode(const int16_t* samples, size_t frames, unsigned channels)
    {
        // Blocks need not match the codec's frames. If a frame is 2048 samples and the sound
        // stereo, 5000 pending values give one frame of 4096 and leave 904 for the next call.
        m_pending.insert(m_pending.end(), samples, samples + frames * channels);
        size_t used = 0;
        for (; m_pending.size() - used >= m_frameSize * channels; used += m_frameSize * channels)
            if (HRESULT hr = EncodeFrame(m_pending.data() + used, m_frameSize, channels); FAILED(hr))
                return hr;
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(used));
        return S_OK;
    }

    // The last frame filled with silence, the encoder drained, the file completed.
    HRESULT End(unsigned channels)
    {
        // Those 904 values would be 452 real frames, filled up with zeros to 2048. With nothing
        // pending, no silent frame is added.
        if (!m_pending.empty()) {
            const size_t frames = m_pending.size() / channels;
            m_pending.resize(m_frameSize * channels, 0);
            if (HRESULT hr = EncodeFrame(m_pending.data(), frames, channels); FAILED(hr))
                return hr;
        }
        // A null frame tells the encoder that no more input comes, so it gives out the packets it
        // still holds.
        if (HRESULT hr = Send(nullptr); FAILED(hr))
            return hr;
        if (av_write_trailer(m_format.get()) < 0)
            return Failure();
        // The flush may be the first to hit a write error, so the output's result is read after
        // it.
        avio_flush(m_format->pb);
        return m_output.Result();
    }

private:
    // Turns interleaved 16-bit samples into one float plane per channel, with -32768 becoming -1.0
    // and 16384 becoming 0.5. The samples must hold m_frameSize frames; the frames argument only
    // advances the time stamp.
    HRESULT EncodeFrame(const int16_t* samples, size_t frames, unsigned channels)
    {
        m_frame->nb_samples = static_cast<int>(m_frameSize);
        m_frame->format = AV_SAMPLE_FMT_FLTP;
        m_frame->sample_rate = m_context->sample_rate;
        if (av_channel_layout_copy(&m_frame->ch_layout, &m_context->ch_layout) < 0 ||
            av_frame_get_buffer(m_frame.get(), 0) < 0)
            return E_OUTOFMEMORY;
        for (unsigned channel = 0; channel < channels; ++channel) {
            auto* out = reinterpret_cast<float*>(m_frame->extended_data[channel]);
            for (size_t i = 0; i < m_frameSize; ++i)
                out[i] = samples[i * channels + channel] / 32768.0f;
        }
        m_frame->pts = m_nextPts;
        m_nextPts += static_cast<int64_t>(frames);
        const HRESULT hr = Send(m_frame.get());
        // Drops this call's buffer, so that the next one can set up the frame afresh.
        av_frame_unref(m_frame.get());
        return hr;
    }

    // One frame can yield no packet or several, so packets are fetched until the encoder wants
    // more input (EAGAIN) or is drained (EOF). Both count as success.
    HRESULT Send(const AVFrame* frame)
    {
        if (avcodec_send_frame(m_context.get(), frame) < 0)
            return E_FAIL;
        for (;;) {
            const int received = avcodec_receive_packet(m_context.get(), m_packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return S_OK;
            if (received < 0)
                return E_FAIL;
            // The encoder stamps in its own time base, while the muxer expects the stream's.
            av_packet_rescale_ts(m_packet.get(), m_context->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            // Takes over the packet's data and leaves it blank, ready for the next receive.
            if (av_interleaved_write_frame(m_format.get(), m_packet.get()) < 0)
                return Failure();
        }
    }

    // Prefers the file's own error, such as a full disk, to a general E_FAIL.
    HRESULT Failure() const { return FAILED(m_output.Result()) ? m_output.Result() : E_FAIL; }

    // Declared before m_format and so destroyed after it, because m_format->pb points to its I/O
    // context.
    CPartFileOutput m_output;
    std::unique_ptr<AVFormatContext, FormatFreer> m_format;
    std::unique_ptr<AVCodecContext, FfmpegDeleter> m_context;
    std::unique_ptr<AVFrame, FfmpegDeleter> m_frame;
    std::unique_ptr<AVPacket, FfmpegDeleter> m_packet;
    // Belongs to m_format and is not freed here.
    AVStream* m_stream = nullptr;
    size_t m_frameSize = 0;
    std::vector<int16_t> m_pending;
    int64_t m_nextPts = 0;
};

}  // namespace

// Windows Media Audio 9 (WMA version 2) in ASF, 64 kbit/s a channel.
HRESULT WriteWmaFile(CPartFile& file, const PcmClip& clip, const ProgressCallback& progress)
{
    CWmaEncoder encoder(file);
    HRESULT hr = encoder.Begin(clip);
    if (FAILED(hr))
        return hr;
    hr = ForEachBlock(clip, progress, [&](const int16_t* samples, size_t frames) {
        return encoder.Encode(samples, frames, clip.channels);
    });
    // After a failed block End is not called, so no trailer is written.
    return SUCCEEDED(hr) ? encoder.End(clip.channels) : hr;
}
