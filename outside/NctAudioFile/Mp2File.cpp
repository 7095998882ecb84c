// MPEG audio layer 2: the encoder's frames one after another.
#include "EncodedFile.h"

#include "DiskFile.h"
#include "FfmpegEncoder.h"

extern "C" {
#include <libavcodec/packet.h>
}

namespace nctfile {

namespace {

// Passes the samples to the encoder and writes each packet as it comes; there is no file header,
// so Finish only drains. m_encoder is declared before m_file and so built first: settings that it
// refuses throw before the file is created.
class Mp2File : public EncodedFile
{
public:
    // The format's bit rate is in kbps, the encoder's in bits per second: 192 becomes 192000.
    Mp2File(const std::wstring& path, const EncoderFormat& format)
        : m_encoder(AV_CODEC_ID_MP2, format.frequency, format.FileChannels(), format.bitrate * 1000),
          m_file(path, DiskFile::Mode::Create)
    {
    }

    void Write(const int16_t* samples, size_t frames) override
    {
        m_encoder.Encode(samples, frames, [this](const AVPacket& packet) { Put(packet); });
    }

    void Finish() override
    {
        m_encoder.Drain([this](const AVPacket& packet) { Put(packet); });
    }

private:
    void Put(const AVPacket& packet) { m_file.Write(packet.data, static_cast<size_t>(packet.size)); }

    FfmpegEncoder m_encoder;
    DiskFile m_file;
};

}  // namespace

std::unique_ptr<EncodedFile> CreateMp2File(const std::wstring& path, const EncoderFormat& format)
{
    return std::make_unique<Mp2File>(path, format);
}

}  // namespace nctfile
