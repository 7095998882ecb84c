// The size of an audio CD track from WAV files whose headers lie: the size
// is what the file holds, and a file that cannot be a track is refused, by
// the size call as by the recording.
#include "LibraryFixture.h"

#include <cstring>
#include <memory>
#include <string>

using namespace CutlaneLib;

namespace {

constexpr uint32_t kCdSecond = 44100 * 4;

struct Header
{
    uint16_t channels;
    uint32_t rate;
    uint32_t fmtSize;   // declared size of the "fmt " chunk
    uint32_t declared;  // declared size of the "data" chunk
};

template <class T>
void Put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// A 16-bit PCM WAV with the header's claims over held bytes of sound.
std::string Wave(const Header& h, size_t held)
{
    std::string bytes = "RIFF";
    Put<uint32_t>(bytes, static_cast<uint32_t>(36 + held));
    bytes += "WAVEfmt ";
    Put<uint32_t>(bytes, h.fmtSize);
    Put<uint16_t>(bytes, 1);
    Put<uint16_t>(bytes, h.channels);
    Put<uint32_t>(bytes, h.rate);
    Put<uint32_t>(bytes, h.rate * h.channels * 2);
    Put<uint16_t>(bytes, static_cast<uint16_t>(h.channels * 2));
    Put<uint16_t>(bytes, 16);
    bytes += "data";
    Put<uint32_t>(bytes, h.declared);
    for (size_t i = 0; i < held; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    return bytes;
}

}  // namespace

class TrackSize : public LibraryFixture
{
};

TEST_F(TrackSize, ATracksSizeIsTheSoundTheFileHoldsAndAFileThatCannotBeATrackIsRefused)
{
    const struct
    {
        const char* what;
        Header header;
        size_t held;
        int32_t en;
        uint32_t size;       // of CD audio, when measured
        uint32_t tolerance;  // of a resampled size
    } cases[] = {
        {"CD audio as declared", {2, 44100, 16, 17640}, 17640, EN_SUCCESS, 17640, 0},
        {"CD audio of an unknown length", {2, 44100, 16, 0xFFFFFFFF}, 17640, EN_SUCCESS, 17640, 0},
        {"CD audio cut in a frame", {2, 44100, 16, 1000000}, 17642, EN_SUCCESS, 17640, 0},
        {"CD audio of an odd unknown length", {2, 44100, 16, 0xFFFFFFFF}, 17643, EN_SUCCESS, 17640, 0},
        {"a second at 4 kHz", {1, 4000, 16, 8000}, 8000, EN_SUCCESS, kCdSecond, kCdSecond / 100},
        {"12 KB at 1 Hz", {2, 1, 16, 12288}, 12288, EN_INVALID_INPUT_PARAMETER, 0, 0},
        {"12 KB at 3999 Hz", {2, 3999, 16, 12288}, 12288, EN_INVALID_INPUT_PARAMETER, 0, 0},
        {"no rate", {2, 0, 16, 12288}, 12288, EN_INVALID_INPUT_PARAMETER, 0, 0},
        {"no channels", {0, 44100, 16, 12288}, 12288, EN_INVALID_INPUT_PARAMETER, 0, 0},
        {"a format chunk past the end", {2, 44100, 0xFFFFFFF0, 12288}, 12288, EN_INVALID_INPUT_PARAMETER, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path = m_folder / "track.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(path, Wave(c.header, c.held)));
        uint32_t size = 1;
        EXPECT_EQ(c.en, TrackSizeOf(path, size)) << m_errorText;
        EXPECT_NEAR(c.size, size, c.tolerance);
        EXPECT_EQ(c.en, RecordAudioCd(path)) << m_errorText;
        const CString bin = RecorderFolder(0) + "\\disc.bin";
        if (c.en == EN_SUCCESS) {
            EXPECT_EQ((size + 2351) / 2352 * 2352, testsupport::ReadFileBytes(bin).size());
        } else {
            EXPECT_NE('\0', m_errorText[0]);
            EXPECT_FALSE(testsupport::FileExistsAt(bin));
        }
    }
}

TEST_F(TrackSize, CdAudioLongerThanACdCanAddressIsRefused)
{
    // 100 minutes and a second, sparse: the file holds every byte it declares.
    const CString path = m_folder / "long.wav";
    const uint64_t held = 6001ull * kCdSecond;
    ASSERT_TRUE(testsupport::WriteFileBytes(path, Wave({2, 44100, 16, static_cast<uint32_t>(held)}, 0)));
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(44 + held);
    EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);

    uint32_t size = 1;
    EXPECT_EQ(EN_FILE_TOO_BIG, TrackSizeOf(path, size));
    EXPECT_EQ(0u, size);
    EXPECT_STREQ("The sound is longer than a CD track can be", m_errorText);
    EXPECT_EQ(EN_FILE_TOO_BIG, RecordAudioCd(path));
    EXPECT_FALSE(testsupport::FileExistsAt(RecorderFolder(0) + "\\disc.bin"));
    DeleteFileA(path);
}
