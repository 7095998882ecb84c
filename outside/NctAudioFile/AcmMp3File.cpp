// MP3 through whichever ACM driver of the process encodes PCM into MPEG
// layer 3; without one the file is refused with the ACM driver error.
#include "EncodedFile.h"

#include "AudioFileError.h"
#include "DiskFile.h"

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <algorithm>
#include <vector>

namespace nctfile {

namespace {

// Opens (or with ACM_STREAMOPENF_QUERY only asks for) a stream from 16-bit
// PCM into MPEG layer 3 of the format.
MMRESULT OpenMp3Stream(const EncoderFormat& format, HACMSTREAM* stream, DWORD flags)
{
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = static_cast<WORD>(format.FileChannels());
    pcm.nSamplesPerSec = static_cast<DWORD>(format.frequency);
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(2 * pcm.nChannels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    MPEGLAYER3WAVEFORMAT mp3{};
    mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    mp3.wfx.nChannels = pcm.nChannels;
    mp3.wfx.nSamplesPerSec = pcm.nSamplesPerSec;
    // The bitrate is in kbit/s: 128 gives 16000 bytes a second.
    mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(format.bitrate) * 1000 / 8;
    mp3.wfx.nBlockAlign = 1;
    // Tells ACM how many bytes follow the WAVEFORMATEX part, so that the pointer to wfx stands for
    // the whole MP3 structure.
    mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    mp3.wID = MPEGLAYER3_ID_MPEG;
    mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
    mp3.nFramesPerBlock = 1;
    // The length of one MPEG frame without padding: 128 kbit/s at 44100 Hz gives 18432000 / 44100,
    // cut to 417 bytes.
    mp3.nBlockSize = static_cast<WORD>(144 * format.bitrate * 1000 / format.frequency);
    // The null driver handle lets ACM look for a suitable driver. With the query flag no stream is
    // opened, so the stream pointer may be null.
    return acmStreamOpen(stream, nullptr, &pcm, &mp3.wfx, nullptr, 0, 0, flags);
}

// Gathers PCM bytes in m_pending and writes to the file what the driver makes of them. Finish must
// be called to get the end of the sound out; the destructor only closes the stream.
class AcmMp3File : public EncodedFile
{
public:
    AcmMp3File(const std::wstring& path, const EncoderFormat& format) : m_channels(format.FileChannels())
    {
        // The stream comes before the file, so a format that no driver takes creates no file. The
        // non-realtime flag lets the driver work slower than playback speed.
        if (OpenMp3Stream(format, &m_stream, ACM_STREAMOPENF_NONREALTIME) != 0)
            throw AudioFileError(kErrorAcmDriver, "No ACM driver encodes this MP3 format.");
        try {
            m_file = std::make_unique<DiskFile>(path, DiskFile::Mode::Create);
        } catch (...) {
            // The destructor does not run when a constructor throws, so the stream is closed here.
            acmStreamClose(m_stream, 0);
            throw;
        }
    }

    ~AcmMp3File() override { acmStreamClose(m_stream, 0); }

    void Write(const int16_t* samples, size_t frames) override
    {
        const auto* bytes = reinterpret_cast<const BYTE*>(samples);
        // Each sample takes two bytes, and a frame has one sample per channel.
        m_pending.insert(m_pending.end(), bytes, bytes + frames * static_cast<size_t>(m_channels) * 2);
        if (!m_pending.empty())
            Convert(false);
    }

    void Finish() override { Convert(true); }

private:
    // Converts the pending bytes, keeping what makes no whole block; at the
    // end everything, and then until the driver gives nothing more.
    void Convert(bool end)
    {
        // The header is prepared once with room for the pending bytes (some
        // drivers refuse an empty source) and reused for each call.
        std::vector<BYTE> source(std::max<size_t>(m_pending.size(), kMinimumSource));
        std::copy(m_pending.begin(), m_pending.end(), source.begin());
        DWORD outSize = 0;
        // Asks for the output size for the whole source buffer, which may be larger than the
        // pending data.
        if (acmStreamSize(m_stream, static_cast<DWORD>(source.size()), &outSize, ACM_STREAMSIZEF_SOURCE) != 0)
            throw AudioFileError(kErrorAcmDriver, "The ACM driver failed.");
        std::vector<BYTE> out(outSize + kOutputSlack);
        ACMSTREAMHEADER header{};
        header.cbStruct = sizeof(header);
        header.pbSrc = source.data();
        header.cbSrcLength = static_cast<DWORD>(source.size());
        header.pbDst = out.data();
        header.cbDstLength = static_cast<DWORD>(out.size());
        if (acmStreamPrepareHeader(m_stream, &header, 0) != 0)
            throw AudioFileError(kErrorAcmDriver, "The ACM driver failed.");
        // Counts only real bytes, so the zeros that fill up a small buffer are never converted.
        DWORD rest = static_cast<DWORD>(m_pending.size());
        MMRESULT result = 0;
        // Before the end a single call is made. At the end the calls go on until one neither reads
        // nor writes, and the limit stops a driver that would never get there.
        for (int call = 0; call < kMaxEndCalls; ++call) {
            header.cbSrcLength = rest;
            header.cbSrcLengthUsed = 0;
            header.cbDstLengthUsed = 0;
            // With the block align flag the driver takes whole blocks only and reports in
            // cbSrcLengthUsed how far it came.
            result = acmStreamConvert(m_stream, &header,
                                      ACM_STREAMCONVERTF_BLOCKALIGN | (end ? ACM_STREAMCONVERTF_END : 0));
            if (result != 0)
                break;
            m_file->Write(out.data(), header.cbDstLengthUsed);
            // The prepared header keeps pointing at the buffer's start, so the unread bytes move
            // there for the next call.
            std::copy(source.begin() + header.cbSrcLengthUsed, source.begin() + rest, source.begin());
            rest -= header.cbSrcLengthUsed;
            if (!end || (header.cbDstLengthUsed == 0 && header.cbSrcLengthUsed == 0))
                break;
        }
        // Unpreparing wants the lengths that were prepared.
        header.cbSrcLength = static_cast<DWORD>(source.size());
        header.cbDstLength = static_cast<DWORD>(out.size());
        acmStreamUnprepareHeader(m_stream, &header, 0);
        // Thrown only now, so that the header is unprepared after a failure too.
        if (result != 0)
            throw AudioFileError(kErrorAcmDriver, "The ACM driver failed.");
        // If the driver took 4608 of 5000 bytes, the other 392 wait for the next call.
        m_pending.assign(source.begin(), source.begin() + (end ? 0 : rest));
    }

    static constexpr size_t kMinimumSource = 4608;
    static constexpr size_t kOutputSlack = 4096;
    static constexpr int kMaxEndCalls = 16;

    long m_channels;
    HACMSTREAM m_stream = nullptr;
    std::unique_ptr<DiskFile> m_file;
    std::vector<BYTE> m_pending;
};

}  // namespace

// A missing bitrate is reported as an unsupported format before any driver is asked; a refusal by
// the drivers gives the ACM error instead.
std::unique_ptr<EncodedFile> CreateAcmMp3File(const std::wstring& path, const EncoderFormat& format)
{
    if (format.bitrate <= 0)
        throw AudioFileError(kErrorFormatNotSupported, "The MP3 format is not supported.");
    return std::make_unique<AcmMp3File>(path, format);
}

bool AcmEncodesMp3(const EncoderFormat& format)
{
    // The frequency is tested before the call because OpenMp3Stream divides by it.
    return format.bitrate > 0 && format.frequency > 0 &&
           OpenMp3Stream(format, nullptr, ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_NONREALTIME) == 0;
}

}  // namespace nctfile
