// Ogg Vorbis through libvorbisenc, at managed bit rates or at a quality.
#include "EncodedFile.h"

#include "AudioFileError.h"
#include "DiskFile.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>

namespace nctfile {

namespace {

// 128 becomes 128000; zero or less becomes -1, which libvorbis reads as not set.
long BitsPerSecond(long kbps)
{
    return kbps > 0 ? kbps * 1000 : -1;
}

// A quality of zero or more chooses variable bit rate, and the three bit rates are then ignored; a
// negative one chooses managed rates. The result is nonzero when libvorbis refuses. The caller
// initializes info and clears it in either case.
int InitVorbis(vorbis_info& info, const EncoderFormat& format)
{
    if (format.quality >= 0)
        return vorbis_encode_init_vbr(&info, format.FileChannels(), format.frequency,
                                      static_cast<float>(format.quality / 10));
    return vorbis_encode_init(&info, format.FileChannels(), format.frequency, BitsPerSecond(format.maxBitrate),
                              BitsPerSecond(format.bitrate), BitsPerSecond(format.minBitrate));
}

// Samples pass through m_dsp, which cuts them into m_block; the packets made from it go into
// m_stream and come out as pages for the file. The members are set up in that order, and the file
// is created only after libvorbis has taken the settings. Finish marks the end of the stream, so
// no Write may follow it.
class VorbisFile : public EncodedFile
{
public:
    VorbisFile(const std::wstring& path, const EncoderFormat& format) : m_channels(format.FileChannels())
    {
        vorbis_info_init(&m_info);
        if (InitVorbis(m_info, format) != 0) {
            vorbis_info_clear(&m_info);
            throw AudioFileError(kErrorFormatNotSupported, "The Ogg Vorbis format is not supported.");
        }
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, std::rand());
        // The destructor does not run when the constructor throws, so the libvorbis and libogg
        // states are cleared here.
        try {
            m_file = std::make_unique<DiskFile>(path, DiskFile::Mode::Create);
            WriteHeaders();
        } catch (...) {
            Clear();
            throw;
        }
    }

    ~VorbisFile() override { Clear(); }

    void Write(const int16_t* samples, size_t frames) override
    {
        // A count of 0 would tell libvorbis that the stream ends, as Finish does on purpose.
        if (frames == 0)
            return;
        float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(frames));
        // libvorbis wants one float array per channel, scaled to 1.0: -16384 becomes -0.5.
        for (size_t i = 0; i < frames; ++i)
            for (long c = 0; c < m_channels; ++c)
                buffer[c][i] = samples[i * static_cast<size_t>(m_channels) + static_cast<size_t>(c)] / 32768.0f;
        vorbis_analysis_wrote(&m_dsp, static_cast<int>(frames));
        Encode();
    }

    void Finish() override
    {
        vorbis_analysis_wrote(&m_dsp, 0);
        Encode();
    }

private:
    void WriteHeaders()
    {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet identification, comments, setup;
        const int result = vorbis_analysis_headerout(&m_dsp, &comment, &identification, &comments, &setup);
        // Freed before the check, so the failing path releases it too.
        vorbis_comment_clear(&comment);
        if (result != 0)
            throw AudioFileError(kErrorFormatNotSupported, "The Ogg Vorbis headers could not be made.");
        ogg_stream_packetin(&m_stream, &identification);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &setup);
        // The audio starts on a page of its own.
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0)
            WritePage(page);
    }

    void Encode()
    {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            // Null because the bit rate manager hands out the packets below.
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0)
                    WritePage(page);
                // pageout holds back a page that is not full enough, so the end of the stream has
                // to be forced out.
                if (packet.e_o_s != 0)
                    while (ogg_stream_flush(&m_stream, &page) != 0)
                        WritePage(page);
            }
        }
    }

    void WritePage(const ogg_page& page)
    {
        m_file->Write(page.header, static_cast<size_t>(page.header_len));
        m_file->Write(page.body, static_cast<size_t>(page.body_len));
    }

    // m_block refers to m_dsp and m_dsp to m_info, so they are cleared in the reverse order of
    // their setup.
    void Clear()
    {
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        vorbis_info_clear(&m_info);
    }

    long m_channels;
    vorbis_info m_info{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    std::unique_ptr<DiskFile> m_file;
};

}  // namespace

// Tries the settings on a temporary vorbis_info, without a file.
bool VorbisEncodes(const EncoderFormat& format)
{
    vorbis_info info;
    vorbis_info_init(&info);
    const bool fits = InitVorbis(info, format) == 0;
    vorbis_info_clear(&info);
    return fits;
}

std::unique_ptr<EncodedFile> CreateVorbisFile(const std::wstring& path, const EncoderFormat& format)
{
    return std::make_unique<VorbisFile>(path, format);
}

}  // namespace nctfile
