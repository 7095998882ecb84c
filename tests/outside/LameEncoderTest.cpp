#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <BladeMP3EncDLL.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

using testsupport::NativePathArgument;
using testsupport::RunNativeTool;

namespace {

const double kPi = 3.14159265358979323846;

struct Pcm
{
    unsigned channels = 0;
    unsigned rate = 0;
    std::vector<SHORT> samples;  // interleaved
};

// The 16-bit PCM of a WAV file's "fmt " and "data" chunks.
bool ParseWave(const std::string& bytes, Pcm& pcm)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        uint32_t size = 0;
        memcpy(&size, bytes.data() + pos + 4, 4);
        const std::string id = bytes.substr(pos, 4);
        const size_t body = pos + 8;
        if (body + size > bytes.size())
            size = static_cast<uint32_t>(bytes.size() - body);
        if (id == "fmt " && size >= 16) {
            uint16_t channels = 0;
            uint16_t bits = 0;
            memcpy(&channels, bytes.data() + body + 2, 2);
            memcpy(&pcm.rate, bytes.data() + body + 4, 4);
            memcpy(&bits, bytes.data() + body + 14, 2);
            if (bits != 16)
                return false;
            pcm.channels = channels;
        } else if (id == "data") {
            pcm.samples.resize(size / 2);
            memcpy(pcm.samples.data(), bytes.data() + body, pcm.samples.size() * 2);
            return pcm.channels != 0;
        }
        pos = body + size + (size & 1);
    }
    return false;
}

// The first channel's samples of the middle second, where the encoder's
// start and end do not reach.
std::vector<double> MiddleSecond(const Pcm& pcm)
{
    const size_t frames = pcm.samples.size() / pcm.channels;
    std::vector<double> values;
    for (size_t i = (frames - pcm.rate) / 2; i < (frames + pcm.rate) / 2; ++i)
        values.push_back(pcm.samples[i * pcm.channels]);
    return values;
}

double RmsDecibels(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v * v;
    return 10 * std::log10(sum / values.size());
}

// The frequency of the strongest bin of a Hann-windowed FFT over the first
// power of two of the values.
double StrongestFrequency(const std::vector<double>& values, unsigned rate)
{
    size_t n = 1;
    while (n * 2 <= values.size())
        n *= 2;
    std::vector<std::complex<double>> bins(n);
    for (size_t i = 0; i < n; ++i)
        bins[i] = values[i] * (0.5 - 0.5 * std::cos(2 * kPi * i / n));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(bins[i], bins[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> even = bins[i + k];
                const std::complex<double> odd = bins[i + k + len / 2] * w;
                bins[i + k] = even + odd;
                bins[i + k + len / 2] = even - odd;
            }
        }
    }
    size_t best = 1;
    for (size_t i = 1; i < n / 2; ++i) {
        if (std::abs(bins[i]) > std::abs(bins[best]))
            best = i;
    }
    return static_cast<double>(best) * rate / n;
}

// ffprobe's "key=value" lines of the file's format and first audio stream.
std::map<std::string, std::string> Probe(LPCSTR path)
{
    std::string output;
    std::map<std::string, std::string> values;
    if (RunNativeTool("ffprobe -v error -select_streams a:0 -show_entries "
                      "stream=codec_name,sample_rate,channels,bit_rate,start_time:format=duration "
                      "-of default=noprint_wrappers=1 " +
                          NativePathArgument(path),
                      output) != 0)
        return values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

}  // namespace

struct EncoderCase
{
    const char* name;
    DWORD form;  // BE_CONFIG_MP3 or BE_CONFIG_LAME
    LONG mode;
    DWORD kbps;
    bool infoTag;     // beWriteInfoTag; else beCloseStream and beWriteVBRHeader
    bool floatInput;  // beEncodeChunkFloatS16NI; else beEncodeChunk
};

static void PrintTo(const EncoderCase& c, std::ostream* os)
{
    *os << c.name;
}

static BE_CONFIG MakeConfig(const EncoderCase& c, DWORD sampleRate)
{
    BE_CONFIG config = {};
    config.dwConfig = c.form;
    if (c.form == BE_CONFIG_MP3) {
        config.format.mp3.dwSampleRate = sampleRate;
        config.format.mp3.byMode = static_cast<BYTE>(c.mode);
        config.format.mp3.wBitrate = static_cast<WORD>(c.kbps);
        return config;
    }
    auto& lhv1 = config.format.LHV1;
    lhv1.dwStructVersion = CURRENT_STRUCT_VERSION;
    lhv1.dwStructSize = CURRENT_STRUCT_SIZE;
    lhv1.dwSampleRate = sampleRate;
    lhv1.nMode = c.mode;
    lhv1.dwBitrate = c.kbps;
    lhv1.dwMaxBitrate = 320;
    lhv1.nPreset = LQP_NOPRESET;
    lhv1.dwMpegVersion = MPEG1;
    lhv1.bWriteVBRHeader = TRUE;
    lhv1.nVbrMethod = VBR_METHOD_NONE;
    lhv1.nQuality = 2 | (~2 & 0xFF) << 8;
    return config;
}

class LameEncoderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA(testsupport::ProgramFolder() + "lame_enc.dll");
        ASSERT_NE(nullptr, m_module);
        Bind(m_init, "beInitStream");
        Bind(m_encode, "beEncodeChunk");
        Bind(m_encodeFloat, "beEncodeChunkFloatS16NI");
        Bind(m_deinit, "beDeinitStream");
        Bind(m_close, "beCloseStream");
        Bind(m_writeVbrHeader, "beWriteVBRHeader");
        Bind(m_writeInfoTag, "beWriteInfoTag");
    }

    void TearDown() override
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    template <typename Function>
    void Bind(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, name)));
        ASSERT_NE(nullptr, function) << name;
    }

    // Encodes the samples chunk by chunk as a program does and writes the MP3
    // file; the first error of the interface, if any.
    BE_ERR EncodeFile(BE_CONFIG config, const std::vector<SHORT>& samples, const EncoderCase& c, LPCSTR path)
    {
        const unsigned channels = c.mode == BE_MP3_MODE_MONO ? 1 : 2;
        DWORD chunk = 0;
        DWORD bufferSize = 0;
        HBE_STREAM stream = 0;
        BE_ERR error = m_init(&config, &chunk, &bufferSize, &stream);
        if (error != BE_ERR_SUCCESSFUL)
            return error;
        std::vector<BYTE> buffer(bufferSize);
        std::string mp3;
        DWORD written = 0;
        for (size_t pos = 0; pos < samples.size() && error == BE_ERR_SUCCESSFUL; pos += chunk) {
            const DWORD count = static_cast<DWORD>(std::min<size_t>(chunk, samples.size() - pos));
            if (c.floatInput) {
                std::vector<float> left;
                std::vector<float> right;
                for (size_t i = pos; i < pos + count; i += channels) {
                    left.push_back(samples[i]);
                    right.push_back(samples[i + channels - 1]);
                }
                error = m_encodeFloat(stream, count / channels, left.data(), right.data(), buffer.data(), &written);
            } else {
                error = m_encode(stream, count, const_cast<SHORT*>(&samples[pos]), buffer.data(), &written);
            }
            mp3.append(reinterpret_cast<char*>(buffer.data()), written);
        }
        if (error == BE_ERR_SUCCESSFUL)
            error = m_deinit(stream, buffer.data(), &written);
        mp3.append(reinterpret_cast<char*>(buffer.data()), written);
        if (!testsupport::WriteFileBytes(path, mp3))
            return BE_ERR_BUFFER_TOO_SMALL;
        if (c.infoTag)
            return error != BE_ERR_SUCCESSFUL ? error : m_writeInfoTag(stream, path);
        const BE_ERR closed = m_close(stream);
        return error != BE_ERR_SUCCESSFUL ? error : closed != BE_ERR_SUCCESSFUL ? closed : m_writeVbrHeader(path);
    }

    HMODULE m_module = nullptr;
    BEINITSTREAM m_init = nullptr;
    BEENCODECHUNK m_encode = nullptr;
    BEENCODECHUNKFLOATS16NI m_encodeFloat = nullptr;
    BEDEINITSTREAM m_deinit = nullptr;
    BECLOSESTREAM m_close = nullptr;
    BEWRITEVBRHEADER m_writeVbrHeader = nullptr;
    BEWRITEINFOTAG m_writeInfoTag = nullptr;
};

class LameEncoderCaseTest : public LameEncoderTest, public testing::WithParamInterface<EncoderCase>
{
};

// The sine (440 Hz, stereo, 44100 Hz, 2 s) is made with sox at build time;
// the MP3 files are checked and decoded by ffprobe and ffmpeg.
TEST_P(LameEncoderCaseTest, EncodesTheSineIntoAnMp3FileThatDecodesBackToIt)
{
    const EncoderCase& c = GetParam();
    Pcm source;
    ASSERT_TRUE(ParseWave(testsupport::ReadFileBytes(testsupport::ProgramFolder() + "media\\sine440.wav"), source));
    ASSERT_EQ(2u, source.channels);
    const unsigned channels = c.mode == BE_MP3_MODE_MONO ? 1 : 2;
    std::vector<SHORT> input;
    for (size_t i = 0; i < source.samples.size(); i += 2) {
        if (channels == 1) {
            input.push_back(static_cast<SHORT>((source.samples[i] + source.samples[i + 1]) / 2));
        } else {
            input.push_back(source.samples[i]);
            input.push_back(source.samples[i + 1]);
        }
    }

    testsupport::TempFolder folder;
    const CString mp3 = folder / "sine.mp3";
    ASSERT_EQ(BE_ERR_SUCCESSFUL, EncodeFile(MakeConfig(c, source.rate), input, c, mp3));

    std::map<std::string, std::string> probe = Probe(mp3);
    EXPECT_EQ("mp3", probe["codec_name"]);
    EXPECT_EQ(std::to_string(source.rate), probe["sample_rate"]);
    EXPECT_EQ(std::to_string(channels), probe["channels"]);
    EXPECT_EQ(std::to_string(c.kbps * 1000), probe["bit_rate"]);
    // The LAME form asks for the Info frame, which tells players the encoder's
    // delay and padding; without it a player also plays the delay (1105 samples).
    const bool tagged = c.form == BE_CONFIG_LAME;
    const size_t frames = source.samples.size() / 2;
    const double delay = tagged ? 0 : 1105.0 / source.rate;
    EXPECT_NEAR(static_cast<double>(frames) / source.rate + delay,
                atof(probe["duration"].c_str()) - atof(probe["start_time"].c_str()), 1152.0 / source.rate)
        << probe["duration"] << " from " << probe["start_time"];

    const CString decoded = folder / "decoded.wav";
    std::string output;
    ASSERT_EQ(0, RunNativeTool("ffmpeg -v error -y -i " + NativePathArgument(mp3) + " -c:a pcm_s16le " +
                                   NativePathArgument(decoded),
                               output))
        << output;
    Pcm back;
    ASSERT_TRUE(ParseWave(testsupport::ReadFileBytes(decoded), back));
    ASSERT_EQ(channels, back.channels);
    if (tagged) {
        EXPECT_EQ(frames, back.samples.size() / channels);
    }
    EXPECT_NEAR(RmsDecibels(MiddleSecond(source)), RmsDecibels(MiddleSecond(back)), 1.0);
    EXPECT_NEAR(440.0, StrongestFrequency(MiddleSecond(back), back.rate), 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, LameEncoderCaseTest,
    testing::Values(
        EncoderCase{"joint stereo 128 kbit/s CBR, Info tag", BE_CONFIG_LAME, BE_MP3_MODE_JSTEREO, 128, true, false},
        EncoderCase{"mono 64 kbit/s, VBR header after closing", BE_CONFIG_LAME, BE_MP3_MODE_MONO, 64, false, false},
        EncoderCase{"short form, stereo 128 kbit/s", BE_CONFIG_MP3, BE_MP3_MODE_STEREO, 128, false, false},
        EncoderCase{"stereo 128 kbit/s from float samples", BE_CONFIG_LAME, BE_MP3_MODE_STEREO, 128, true, true}));

TEST_F(LameEncoderTest, RefusesBadConfigurationsWithTheInterfacesErrors)
{
    const EncoderCase joint{"", BE_CONFIG_LAME, BE_MP3_MODE_JSTEREO, 128, true, false};
    struct BadCase
    {
        const char* name;
        BE_CONFIG config;
        BE_ERR error;
    };
    std::vector<BadCase> cases;
    cases.push_back({"bit rate 1000", MakeConfig(joint, 44100), BE_ERR_INVALID_FORMAT_PARAMETERS});
    cases.back().config.format.LHV1.dwBitrate = 1000;
    cases.push_back({"sample rate 0", MakeConfig(joint, 0), BE_ERR_INVALID_FORMAT_PARAMETERS});
    cases.push_back({"mode 7", MakeConfig(joint, 44100), BE_ERR_INVALID_FORMAT_PARAMETERS});
    cases.back().config.format.LHV1.nMode = 7;
    cases.push_back({"resampling to 44000", MakeConfig(joint, 44100), BE_ERR_INVALID_FORMAT_PARAMETERS});
    cases.back().config.format.LHV1.dwReSampleRate = 44000;
    cases.push_back({"short form, bit rate 1000",
                     MakeConfig({"", BE_CONFIG_MP3, BE_MP3_MODE_STEREO, 1000, false, false}, 44100),
                     BE_ERR_INVALID_FORMAT_PARAMETERS});
    cases.push_back({"unknown form", MakeConfig(joint, 44100), BE_ERR_INVALID_FORMAT});
    cases.back().config.dwConfig = 7;

    for (BadCase& bad : cases) {
        DWORD chunk = 0;
        DWORD bufferSize = 0;
        HBE_STREAM stream = 0;
        EXPECT_EQ(bad.error, m_init(&bad.config, &chunk, &bufferSize, &stream)) << bad.name;
    }
}

TEST_F(LameEncoderTest, RefusesHandlesThatAreNotOpenStreams)
{
    BE_CONFIG config = MakeConfig({"", BE_CONFIG_LAME, BE_MP3_MODE_JSTEREO, 128, true, false}, 44100);
    DWORD chunk = 0;
    DWORD bufferSize = 0;
    HBE_STREAM stream = 0;
    ASSERT_EQ(BE_ERR_SUCCESSFUL, m_init(&config, &chunk, &bufferSize, &stream));
    EXPECT_EQ(1152u * 2, chunk);
    std::vector<BYTE> buffer(bufferSize);
    std::vector<SHORT> silence(chunk);
    DWORD written = 0;
    EXPECT_EQ(BE_ERR_SUCCESSFUL, m_encode(stream, chunk, silence.data(), buffer.data(), &written));
    EXPECT_EQ(BE_ERR_SUCCESSFUL, m_close(stream));

    for (HBE_STREAM bad : {stream, stream + 1, HBE_STREAM(0)}) {
        EXPECT_EQ(BE_ERR_INVALID_HANDLE, m_encode(bad, chunk, silence.data(), buffer.data(), &written)) << bad;
        EXPECT_EQ(BE_ERR_INVALID_HANDLE, m_deinit(bad, buffer.data(), &written)) << bad;
        EXPECT_EQ(BE_ERR_INVALID_HANDLE, m_close(bad)) << bad;
        EXPECT_EQ(BE_ERR_INVALID_HANDLE, m_writeInfoTag(bad, nullptr)) << bad;
    }
}

// The program installs "System.dat" from its folder as "lame_enc.dll" and
// runs regsvr32 on it.
TEST(LameEncoderInstallFileTest, IsTheEncoderLibraryAndRegisters)
{
    HMODULE module = LoadLibraryA(testsupport::ProgramFolder() + "System.dat");
    ASSERT_NE(nullptr, module);
    for (const char* name : {"beInitStream", "beEncodeChunk", "beEncodeChunkFloatS16NI", "beDeinitStream",
                             "beCloseStream", "beVersion", "beWriteVBRHeader", "beWriteInfoTag"})
        EXPECT_NE(nullptr, GetProcAddress(module, name)) << name;
    auto version = reinterpret_cast<BEVERSION>(reinterpret_cast<void*>(GetProcAddress(module, "beVersion")));
    auto registerServer = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    auto unregisterServer = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
    ASSERT_NE(nullptr, version);
    ASSERT_NE(nullptr, registerServer);
    ASSERT_NE(nullptr, unregisterServer);
    BE_VERSION info = {};
    version(&info);
    EXPECT_EQ(3, info.byMajorVersion);
    EXPECT_EQ(100, info.byMinorVersion);
    EXPECT_EQ(S_OK, registerServer());
    EXPECT_EQ(S_OK, unregisterServer());
    FreeLibrary(module);
}
