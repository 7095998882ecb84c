/*
 * Compares stream records and audio format blocks built from codec settings with images of the
 * expected bytes. Each case fills a settings object, has it turned into a record and holds the
 * record's raw memory against a Bytes object filled by offset. A video record is compared whole.
 * An audio record is compared up to the pointer at its end, and the block behind that pointer on
 * its own. For ADPCM a fake codec completes the block, so its arithmetic shows in the expected
 * numbers.
 */
#include "BECmAudioEncoderSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEWmStreamRecords.h"
#include "IAdpcmCodecControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Expected record bytes, written field by field at the record's offsets.
class Bytes
{
public:
    // Starts from zeros, so a byte that no Put names must be zero in the record too, padding
    // included.
    explicit Bytes(size_t size) : m_bytes(size, 0) {}
    Bytes& Put(size_t offset, const void* value, size_t size)
    {
        std::memcpy(&m_bytes[offset], value, size);
        return *this;
    }
    // T fixes how many bytes are written: Put<BYTE>(4, 1) sets one byte, while a bare 1 would be
    // an int and reach up to offset 7.
    template <class T>
    Bytes& Put(size_t offset, T value)
    {
        return Put(offset, &value, sizeof(value));
    }
    // A wchar_t has two bytes on Windows, so "mpeg4" at 24 fills bytes 24 to 33; its terminator
    // comes from the zero fill.
    Bytes& Name(size_t offset, const wchar_t* name) { return Put(offset, name, std::wcslen(name) * 2); }
    const std::vector<BYTE>& Get() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

template <class Record>
std::vector<BYTE> BytesOf(const Record& record, size_t size)
{
    const BYTE* first = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(first, first + size);
}

const GUID kWmv2 = {0x32564D57, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kWma2 = {0x00000161, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kMp4s = {0x5334504D, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Puts the tag into the first field before the tail that the constants above share, so
// WaveSubtype(0x161) equals kWma2.
GUID WaveSubtype(DWORD tag)
{
    GUID subtype = {tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    return subtype;
}

// The 384 bytes but the format block's address, which the test cannot know.
std::vector<BYTE> AudioBytes(const BEWmAudioStreamInfo& record)
{
    return BytesOf(record, 376);
}

// Fills the ADPCM block as the codec does for 16-bit PCM input.
class FakeAdpcmCodec : public IAdpcmCodecControl
{
public:
    // The codec lives on the test's stack, so the counts are constants and no Release deletes it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetFormatTag(WORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetFormatTag(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CompleteFormat(const WAVEFORMATEX* input, WAVEFORMATEX* output) override
    {
        seenInput = *input;
        // The caller must have set channels and sample rate. At 22050 Hz stereo the block is 256 *
        // 2 = 512 bytes and the rate 22050 * 512 / 505 = 22355, cut by integer division.
        output->nBlockAlign = static_cast<WORD>(256 * output->nChannels);
        const WORD samplesPerBlock = 505;
        // Lands right behind the 18-byte structure, so the caller must provide two more bytes
        // there.
        std::memcpy(output + 1, &samplesPerBlock, sizeof(samplesPerBlock));
        output->nAvgBytesPerSec = output->nSamplesPerSec * output->nBlockAlign / samplesPerBlock;
        return S_OK;
    }
    WAVEFORMATEX seenInput = {};
};

}  // namespace

// Bit rates are set in thousands: 768 becomes 768000 at offset 348. The byte at 4 is 1 just for
// the WMV record without the external encoder flag, and a null name leaves the bytes from 24 on
// zero.
TEST(WmStreamRecords, VideoRecordsCarryTheSettingsAtTheirOffsets)
{
    CDSLibBECmVideoSettingWMV wmv;
    wmv.guidEncoder = kWmv2;
    ASSERT_EQ(S_OK, wmv.iBitrate.SetValue(768));
    ASSERT_EQ(S_OK, wmv.iKFInterval.SetValue(250));
    // Bit rate and key frame interval stay unset here, so the 128000 and 300 expected below pin
    // the defaults.
    CDSLibBECmVideoSettingWMV external;
    external.guidEncoder = kWmv2;
    external.bUseExternalEncoder = true;
    CDSLibBECmVideoSettingQVM2 mpeg4;
    ASSERT_EQ(S_OK, mpeg4.iBitrate.SetValue(300));
    ASSERT_EQ(S_OK, mpeg4.iKFInterval.SetValue(25));

    const struct
    {
        const char* what;
        BEWmVideoStreamInfo record;
        std::vector<BYTE> expected;
    } cases[] = {
        {"WMV made by the writer", BEWmVideoRecord(wmv, 25.0, 320, 240),
         Bytes(408)
             .Put<DWORD>(0, 408)
             .Put<BYTE>(4, 1)
             .Put(8, kWmv2)
             .Put<DWORD>(348, 768000)
             .Put<DWORD>(352, 3000)
             .Put<DWORD>(356, 100)
             .Put(360, 25.0)
             .Put<LONG>(368, 320)
             .Put<LONG>(372, 240)
             .Put<DWORD>(376, 250)
             .Get()},
        {"WMV of an external encoder", BEWmVideoRecord(external, 29.97, 176, 144),
         Bytes(408)
             .Put<DWORD>(0, 408)
             .Put(8, kWmv2)
             .Put<DWORD>(348, 128000)
             .Put<DWORD>(352, 3000)
             .Put<DWORD>(356, 100)
             .Put(360, 29.97)
             .Put<LONG>(368, 176)
             .Put<LONG>(372, 144)
             .Put<DWORD>(376, 300)
             .Get()},
        {"MPEG-4 of the ASF profile", BEMpeg4VideoRecord(mpeg4, 15.0, 352, 288, nullptr),
         Bytes(408)
             .Put<DWORD>(0, 408)
             .Put(8, kMp4s)
             .Put<DWORD>(348, 300000)
             .Put<DWORD>(352, 3000)
             .Put<DWORD>(356, 100)
             .Put(360, 15.0)
             .Put<LONG>(368, 352)
             .Put<LONG>(372, 288)
             .Put<DWORD>(376, 25)
             .Get()},
        {"MPEG-4 of the Nintendo profile", BEMpeg4VideoRecord(mpeg4, 20.0, 256, 192, L"mpeg4"),
         Bytes(408)
             .Put<DWORD>(0, 408)
             .Put(8, kMp4s)
             .Name(24, L"mpeg4")
             .Put<DWORD>(348, 300000)
             .Put<DWORD>(352, 3000)
             .Put<DWORD>(356, 100)
             .Put(360, 20.0)
             .Put<LONG>(368, 256)
             .Put<LONG>(372, 192)
             .Put<DWORD>(376, 25)
             .Get()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, BytesOf(c.record, 408)) << c.what;
}

TEST(WmStreamRecords, AudioRecordsPointAtTheirWaveFormat)
{
    CDSLibBECmAudioSettingsWMAEncoder wma;
    wma.guidEncoder = kWma2;
    ASSERT_EQ(S_OK, wma.vBitrate.SelectValue(64));
    ASSERT_EQ(S_OK, wma.vSampletrate.SelectValue(44100));
    ASSERT_EQ(S_OK, wma.eStereoMode.SelectValue(3));
    CDSLibBECmAudioSettingsLameEncoder mp3;
    ASSERT_EQ(S_OK, mp3.vBitrate.SelectValue(128));
    ASSERT_EQ(S_OK, mp3.vSampletrate.SelectValue(48000));
    CDSLibBECmAudioSettingsG726Encoder g726;
    ASSERT_EQ(S_OK, g726.vBitrate.SelectValue(32));

    // The byte rate is the bit rate over eight: 64, 128 and 32 kbit/s give 8000, 16000 and 4000.
    // For G.726, 32000 bits over 8000 samples a second leave 4 bits per sample.
    const WAVEFORMATEX wmaFormat = {0x0162, 1, 44100, 8000, 5945, 16, 0};
    const WAVEFORMATEX mp3Format = {0x0055, 2, 48000, 16000, 1, 16, 0};
    const WAVEFORMATEX g726Format = {0x0045, 1, 8000, 4000, 1, 4, 0};
    // The cases refer to these objects instead of copying them, because the loop compares the
    // pointer in each record with the address of that same object's block.
    BEWmAudioRecord records[3];
    ASSERT_EQ(S_OK, records[0].FromWma(wma));
    ASSERT_EQ(S_OK, records[1].FromMp3(mp3));
    ASSERT_EQ(S_OK, records[2].FromG726(g726));
    const struct
    {
        const char* what;
        const BEWmAudioRecord& record;
        std::vector<BYTE> expected;
        const WAVEFORMATEX& format;
    } cases[] = {
        {"WMA made by the writer", records[0],
         Bytes(376).Put<DWORD>(0, 384).Put<BYTE>(4, 1).Put(8, kWma2).Put<DWORD>(348, 3000).Put<DWORD>(372, 18).Get(),
         wmaFormat},
        {"MP3", records[1],
         Bytes(376).Put<DWORD>(0, 384).Put(8, WaveSubtype(0x55)).Put<DWORD>(348, 3000).Put<DWORD>(372, 18).Get(),
         mp3Format},
        {"G.726 of the Nintendo profile", records[2],
         Bytes(376)
             .Put<DWORD>(0, 384)
             .Put(8, WaveSubtype(0x45))
             .Name(24, L"g726")
             .Put<DWORD>(348, 3000)
             .Put<DWORD>(372, 18)
             .Get(),
         g726Format},
    };
    for (const auto& c : cases) {
        const BEWmAudioStreamInfo& record = c.record.Record();
        EXPECT_EQ(c.expected, AudioBytes(record)) << c.what;
        // Asserted before the pointer is read, so a record that points elsewhere ends the test
        // instead of reaching memcmp.
        ASSERT_EQ(&c.record.Format(), record.format) << c.what;
        EXPECT_EQ(0, std::memcmp(&c.format, record.format, sizeof(WAVEFORMATEX))) << c.what;
    }
}

TEST(WmStreamRecords, TheAdpcmCodecCompletesItsBlock)
{
    CDSLibBECmAudioSettingsIMAADPCMEncoder adpcm;
    ASSERT_EQ(S_OK, adpcm.vBitrate.SelectValue(177));
    ASSERT_EQ(S_OK, adpcm.vSampletrate.SelectValue(22050));
    ASSERT_EQ(S_OK, adpcm.eStereoMode.SelectValue(0));
    FakeAdpcmCodec codec;
    BEWmAudioRecord record;
    ASSERT_EQ(E_POINTER, record.FromImaAdpcm(adpcm, nullptr));
    ASSERT_EQ(S_OK, record.FromImaAdpcm(adpcm, &codec));

    const WAVEFORMATEX pcm = {WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
    EXPECT_EQ(0, std::memcmp(&pcm, &codec.seenInput, sizeof(pcm))) << "16-bit PCM of the stream's rate and channels";
    // The 20 at offset 372 is the block's size: 18 bytes of WAVEFORMATEX and the two the codec
    // adds.
    EXPECT_EQ(AudioBytes(record.Record()),
              Bytes(376).Put<DWORD>(0, 384).Put(8, WaveSubtype(0x11)).Put<DWORD>(348, 3000).Put<DWORD>(372, 20).Get());
    const BYTE* block = reinterpret_cast<const BYTE*>(record.Record().format);
    // Little-endian fields: tag 0x11, 2 channels, 22050 (0x5622), 22355 bytes a second (0x5753),
    // block of 512, 4 bits, 2 extra bytes, then 505 (0x01F9) samples per block.
    const BYTE expected[20] = {0x11, 0, 2, 0, 0x22, 0x56, 0, 0, 0x53, 0x57, 0, 0, 0, 2, 4, 0, 2, 0, 0xF9, 1};
    EXPECT_EQ(std::vector<BYTE>(expected, expected + 20), std::vector<BYTE>(block, block + 20));
}

TEST(WmStreamRecords, G726TakesTwoToFiveBitsPerSample)
{
    // Bits per sample are the rate over 8 kHz: 16 gives 2 and 40 gives 5. 48 would give 6, beyond
    // the range, and 20 would give 2.5, no whole number.
    const struct
    {
        long kbps;
        HRESULT hr;
        WORD bits;
    } cases[] = {{16, S_OK, 2}, {24, S_OK, 3},         {32, S_OK, 4},
                 {40, S_OK, 5}, {48, E_INVALIDARG, 0}, {20, E_INVALIDARG, 0}};
    for (const auto& c : cases) {
        CDSLibBECmAudioSettingsG726Encoder g726;
        // Adding the rate first lets SelectValue accept 48 and 20 as well, so the refusal has to
        // come from FromG726.
        g726.vBitrate.AddValue(c.kbps);
        ASSERT_EQ(S_OK, g726.vBitrate.SelectValue(c.kbps));
        BEWmAudioRecord record;
        EXPECT_EQ(c.hr, record.FromG726(g726)) << c.kbps;
        if (c.hr == S_OK) {
            EXPECT_EQ(c.bits, record.Format().wBitsPerSample) << c.kbps;
        }
    }
}
