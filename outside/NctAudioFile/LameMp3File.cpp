// MP3 through LAME at a constant bit rate, with LAME's Info frame first so
// that players know the exact length.
#include "EncodedFile.h"

#include "AudioFileError.h"
#include "DiskFile.h"

#include <lame/lame.h>

#include <vector>

namespace nctfile {

namespace {

struct LameDeleter
{
    void operator()(lame_global_flags* lame) const { lame_close(lame); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameDeleter>;

// Starts LAME with the format's settings, or throws. Both the maker and the probe go through here,
// so they agree on what is accepted.
LamePtr OpenLame(const EncoderFormat& format)
{
    LamePtr lame(lame_init());
    if (!lame)
        throw AudioFileError(kErrorFormatNotSupported, "The MP3 encoder could not be started.");
    lame_set_in_samplerate(lame.get(), static_cast<int>(format.frequency));
    // Equal input and output rates keep LAME from choosing a rate of its own and resampling.
    lame_set_out_samplerate(lame.get(), static_cast<int>(format.frequency));
    lame_set_num_channels(lame.get(), static_cast<int>(format.FileChannels()));
    // A channel count of 3 selects joint stereo, 2 plain stereo, 1 mono.
    lame_set_mode(lame.get(), format.channels >= 3 ? JOINT_STEREO : format.channels == 2 ? STEREO : MONO);
    lame_set_brate(lame.get(), static_cast<int>(format.bitrate));
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // LAME may settle on a bit rate near the requested one, so the rate is read back and must
    // match.
    if (format.bitrate <= 0 || lame_init_params(lame.get()) < 0 || lame_get_brate(lame.get()) != format.bitrate)
        throw AudioFileError(kErrorFormatNotSupported, "The MP3 format is not supported.");
    return lame;
}

// Encodes each block into m_buffer and appends the result to the file. LAME is already open when
// the constructor creates the file, so refused settings leave no file behind. Finish must be the
// last call, because it can leave the file position just after the Info frame.
class LameMp3File : public EncodedFile
{
public:
    LameMp3File(const std::wstring& path, LamePtr lame) : m_lame(std::move(lame)), m_file(path, DiskFile::Mode::Create)
    {
    }

    void Write(const int16_t* samples, size_t frames) override
    {
        const int count = static_cast<int>(frames);
        // LAME's worst case, 1.25 bytes per frame plus 7200: 1152 frames need room for 8640 bytes.
        m_buffer.resize(frames * 5 / 4 + 7200);
        const int size = static_cast<int>(m_buffer.size());
        // The interleaved call reads two samples per frame, so mono goes through the call with
        // separate channels.
        const int made = lame_get_num_channels(m_lame.get()) == 1
                             ? lame_encode_buffer(m_lame.get(), samples, samples, count, m_buffer.data(), size)
                             : lame_encode_buffer_interleaved(m_lame.get(), const_cast<short*>(samples), count,
                                                              m_buffer.data(), size);
        Put(made);
    }

    void Finish() override
    {
        m_buffer.resize(7200);
        Put(lame_encode_flush(m_lame.get(), m_buffer.data(), static_cast<int>(m_buffer.size())));
        // The Info frame takes the place of the first frame LAME left free for it.
        m_buffer.resize(2880);
        const size_t tag = lame_get_lametag_frame(m_lame.get(), m_buffer.data(), m_buffer.size());
        // Zero means no Info frame, and a value above the buffer size means that it did not fit;
        // either way the file's start stays as it is.
        if (tag > 0 && tag <= m_buffer.size()) {
            m_file.Seek(0);
            m_file.Write(m_buffer.data(), tag);
        }
    }

private:
    void Put(int made)
    {
        // Zero bytes is normal: LAME holds samples until a frame is full.
        if (made < 0)
            throw AudioFileError(kErrorFileAccess, "The MP3 encoder failed.");
        m_file.Write(m_buffer.data(), static_cast<size_t>(made));
    }

    LamePtr m_lame;
    DiskFile m_file;
    std::vector<unsigned char> m_buffer;
};

}  // namespace

bool LameEncodesMp3(const EncoderFormat& format)
{
    try {
        OpenLame(format);
        return true;
    } catch (const AudioFileError&) {
        return false;
    }
}

std::unique_ptr<EncodedFile> CreateLameMp3File(const std::wstring& path, const EncoderFormat& format)
{
    LamePtr lame = OpenLame(format);
    return std::make_unique<LameMp3File>(path, std::move(lame));
}

}  // namespace nctfile
