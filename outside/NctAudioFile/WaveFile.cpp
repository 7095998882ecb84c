// RIFF WAVE of 8- or 16-bit PCM; the sizes are set when the file is finished.
#include "EncodedFile.h"

#include "AudioFileError.h"
#include "DiskFile.h"

#include <vector>

namespace nctfile {

namespace {

// Appends the low size bytes of value, lowest first: 44100 in 2 bytes gives 0x44, 0xAC.
void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes a header with size 0, then the samples, and counts their bytes in m_dataSize. Finish goes
// back and writes the header again with the real size, so it has to be the last call; until then
// the file claims to hold no data.
class WaveFile : public EncodedFile
{
public:
    WaveFile(const std::wstring& path, const EncoderFormat& format)
        : m_file(path, DiskFile::Mode::Create), m_channels(format.FileChannels()), m_bits(format.bitsPerSample)
    {
        m_file.Write(Header(format.frequency, 0).data(), kHeaderSize);
    }

    void Write(const int16_t* samples, size_t frames) override
    {
        const size_t count = frames * static_cast<size_t>(m_channels);
        if (m_bits == 16) {
            m_file.Write(samples, count * 2);
            m_dataSize += count * 2;
            return;
        }
        std::vector<uint8_t> bytes(count);
        // 8-bit WAVE samples are unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and
        // 32767 becomes 255.
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>((samples[i] >> 8) + 128);
        m_file.Write(bytes.data(), count);
        m_dataSize += count;
    }

    void Finish() override
    {
        // RIFF chunks are padded to an even length. The pad byte is not added to m_dataSize, since
        // the data chunk's own size leaves it out.
        if (m_dataSize % 2 != 0)
            m_file.Write("", 1);
        const std::vector<uint8_t> header = Header(m_frequency, m_dataSize);
        m_file.Seek(0);
        m_file.Write(header.data(), header.size());
    }

private:
    static constexpr size_t kHeaderSize = 44;

    std::vector<uint8_t> Header(long frequency, uint64_t dataSize)
    {
        // Kept for Finish, which builds the header again.
        m_frequency = frequency;
        const uint32_t data = static_cast<uint32_t>(dataSize);
        // Bytes per frame: 16-bit stereo gives 4, so 176400 bytes per second at 44100 Hz.
        const uint32_t blockAlign = static_cast<uint32_t>(m_channels * m_bits / 8);
        std::vector<uint8_t> h;
        h.insert(h.end(), {'R', 'I', 'F', 'F'});
        // Counts all that follows this field, with the pad byte: 5 data bytes give 36 + 5 + 1 =
        // 42.
        PutLe(h, 36 + data + (data & 1), 4);
        h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        PutLe(h, 16, 4);
        PutLe(h, 1, 2);
        PutLe(h, static_cast<uint32_t>(m_channels), 2);
        PutLe(h, static_cast<uint32_t>(frequency), 4);
        PutLe(h, static_cast<uint32_t>(frequency) * blockAlign, 4);
        PutLe(h, blockAlign, 2);
        PutLe(h, static_cast<uint32_t>(m_bits), 2);
        h.insert(h.end(), {'d', 'a', 't', 'a'});
        PutLe(h, data, 4);
        return h;
    }

    DiskFile m_file;
    long m_channels;
    long m_bits;
    long m_frequency = 0;
    uint64_t m_dataSize = 0;
};

}  // namespace

std::unique_ptr<EncodedFile> CreateWaveFile(const std::wstring& path, const EncoderFormat& format)
{
    // Tested here, before the constructor creates the file.
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        throw AudioFileError(kErrorFormatNotSupported, "Only 8- and 16-bit PCM is written.");
    return std::make_unique<WaveFile>(path, format);
}

}  // namespace nctfile
