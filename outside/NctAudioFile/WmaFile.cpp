// Windows Media Audio version 2 in an ASF file, written by libavformat
// through the file's own handle.
#include "EncodedFile.h"

#include "AudioFileError.h"
#include "AvioSeek.h"
#include "DiskFile.h"
#include "FfmpegEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace nctfile {

namespace {

constexpr int kIoBufferSize = 64 * 1024;

// avformat_free_context leaves a custom pb alone, so it is freed here first. The buffer is taken
// from pb, because libavformat may have replaced the one given to it.
struct FormatContextDeleter
{
    void operator()(AVFormatContext* context) const
    {
        if (context->pb != nullptr) {
            av_freep(&context->pb->buffer);
            avio_context_free(&context->pb);
        }
        avformat_free_context(context);
    }
};

// Runs the samples through the encoder and hands the packets to the ASF muxer, which writes to
// m_file through WritePacket and SeekTo. The member order matters: the encoder is built first, so
// settings it refuses create no file, and m_context is destroyed before the file that its
// callbacks use. The callbacks hold this, so the object must stay at one address.
class WmaFile : public EncodedFile
{
public:
    WmaFile(const std::wstring& path, const WmaProfile& profile)
        : m_encoder(AV_CODEC_ID_WMAV2, profile.frequency, profile.channels, profile.bitrate * 1000),
          m_file(path, DiskFile::Mode::Create)
    {
        const AVOutputFormat* asf = av_guess_format("asf", nullptr, nullptr);
        AVFormatContext* context = nullptr;
        if (asf == nullptr || avformat_alloc_output_context2(&context, asf, nullptr, nullptr) < 0)
            throw AudioFileError(kErrorFormatNotSupported, "The WMA file writer is missing.");
        m_context.reset(context);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
        context->pb = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &WmaFile::WritePacket,
                                                  &WmaFile::SeekTo)
                             : nullptr;
        if (context->pb == nullptr) {
            av_free(buffer);
            throw AudioFileError(kErrorFileAccess, "Out of memory.");
        }
        m_stream = avformat_new_stream(context, nullptr);
        // The encoder is already open, so the parameters copied for the header are the final ones.
        if (m_stream == nullptr || avcodec_parameters_from_context(m_stream->codecpar, &m_encoder.Context()) < 0)
            throw AudioFileError(kErrorFileAccess, "Out of memory.");
        m_stream->time_base = m_encoder.Context().time_base;
        // The muxer may change the stream's time base here, which is why Put rescales.
        Check(avformat_write_header(context, nullptr));
    }

    void Write(const int16_t* samples, size_t frames) override
    {
        m_encoder.Encode(samples, frames, [this](const AVPacket& packet) { Put(packet); });
    }

    void Finish() override
    {
        m_encoder.Drain([this](const AVPacket& packet) { Put(packet); });
        // Comes after Drain, since the trailer must follow the last packet.
        Check(av_write_trailer(m_context.get()));
        avio_flush(m_context->pb);
        // pb remembers a failed write that the calls before may not have reported.
        Check(m_context->pb->error);
    }

private:
    void Put(const AVPacket& packet)
    {
        // The sink's packet is const and is released by the encoder after the call, while the
        // muxer needs one that it can change and take over.
        AVPacket* copy = av_packet_clone(&packet);
        if (copy == nullptr)
            throw AudioFileError(kErrorFileAccess, "Out of memory.");
        copy->stream_index = m_stream->index;
        // With a stream base of 1/1000, time 44100 at 44100 Hz becomes 1000.
        av_packet_rescale_ts(copy, m_encoder.Context().time_base, m_stream->time_base);
        const int result = av_interleaved_write_frame(m_context.get(), copy);
        av_packet_free(&copy);
        Check(result);
    }

    void Check(int result)
    {
        if (result < 0)
            throw AudioFileError(kErrorFileAccess, "The WMA file could not be written.");
    }

    // An exception must not pass through libavformat's C code, so a failed write goes back as an
    // error code, which Check turns into an exception again on the other side.
    static int WritePacket(void* opaque, uint8_t* data, int size)
    {
        try {
            static_cast<WmaFile*>(opaque)->m_file.Write(data, static_cast<size_t>(size));
            return size;
        } catch (const AudioFileError&) {
            return AVERROR(EIO);
        }
    }

    static int64_t SeekTo(void* opaque, int64_t offset, int whence)
    {
        DiskFile& file = static_cast<WmaFile*>(opaque)->m_file;
        // A query for the size, not a move.
        if (whence == AVSEEK_SIZE)
            return file.Size();
        const int64_t target = AvioSeekTarget(offset, whence, file.Position(), file.Size());
        try {
            // A negative target moves nothing and goes back to libavformat as a failure.
            if (target >= 0)
                file.Seek(target);
            return target;
        } catch (const AudioFileError&) {
            return AVERROR(EIO);
        }
    }

    FfmpegEncoder m_encoder;
    DiskFile m_file;
    std::unique_ptr<AVFormatContext, FormatContextDeleter> m_context;
    AVStream* m_stream = nullptr;
};

}  // namespace

std::unique_ptr<EncodedFile> CreateWmaFile(const std::wstring& path, const EncoderFormat& format)
{
    return std::make_unique<WmaFile>(path, WmaProfile{format.frequency, format.FileChannels(), format.bitrate});
}

}  // namespace nctfile
