// The MP3 ACM codec through the ACM, as programs use it: its formats, its
// streams and the MP3 files they make, checked by ffprobe and decoded back.
#include "AcmTestDriver.h"
#include "AudioFileChecks.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using testsupport::NativePathArgument;
using testsupport::RunNativeTool;

namespace {

// The block is one frame of all channels: 16-bit stereo takes 4 bytes, which at 44100 Hz makes
// 176400 bytes per second.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits = 16)
{
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

// Builds the format of a constant bit rate stream with one MPEG frame per block; the members not
// set stay 0.
MPEGLAYER3WAVEFORMAT Mp3(DWORD rate, WORD channels, DWORD kbps)
{
    MPEGLAYER3WAVEFORMAT format = {};
    // 1 kbit/s is 125 bytes per second, so 128 kbit/s gives 16000.
    format.wfx = {WAVE_FORMAT_MPEGLAYER3, channels, rate, kbps * 125, 1, 0, MPEGLAYER3_WFX_EXTRA_BYTES};
    format.wID = MPEGLAYER3_ID_MPEG;
    // The size of a frame without padding, rounded down: a frame holds 1152 samples from 32000 Hz
    // up and 576 below, and an eighth of that is 144 or 72. At 44100 Hz and 128 kbit/s this gives
    // 417 bytes, at 22050 Hz and 64 kbit/s 208.
    format.nBlockSize = static_cast<WORD>((rate >= 32000 ? 144 : 72) * kbps * 1000 / rate);
    format.nFramesPerBlock = 1;
    return format;
}

// Converts the PCM through the stream in pieces of whole frames of about a
// tenth of a second, START on the first and END on the last, into
// destination buffers of dstSize bytes (0: the size the ACM gives for a
// piece), calling on after the end until nothing more comes.
MMRESULT ConvertAll(HACMSTREAM stream, const WAVEFORMATEX& format, const std::string& pcm, DWORD dstSize,
                    std::string& mp3)
{
    // Dividing before multiplying keeps whole frames: 11025 Hz gives 1102 frames, not 1102.5. At
    // 44100 Hz in 16-bit stereo a piece has 17640 bytes.
    const DWORD chunk = format.nSamplesPerSec / 10 * format.nBlockAlign;
    MMRESULT result = MMSYSERR_NOERROR;
    if (dstSize == 0 && (result = acmStreamSize(stream, chunk, &dstSize, ACM_STREAMSIZEF_SOURCE)) != 0)
        return result;
    std::vector<BYTE> source(chunk);
    std::vector<BYTE> target(dstSize);
    ACMSTREAMHEADER header = {};
    header.cbStruct = sizeof(header);
    header.pbSrc = source.data();
    header.cbSrcLength = chunk;
    header.pbDst = target.data();
    header.cbDstLength = dstSize;
    // The header is prepared once for the full buffers and used again for all pieces, so both
    // vectors must keep their size and place until it is unprepared.
    if ((result = acmStreamPrepareHeader(stream, &header, 0)) != 0)
        return result;
    size_t pos = 0;
    for (bool first = true;; first = false) {
        // The last piece may be shorter, and once the source is used up the size is 0 and the
        // calls only fetch output.
        const size_t size = std::min<size_t>(chunk, pcm.size() - pos);
        memcpy(source.data(), pcm.data() + pos, size);
        header.cbSrcLength = static_cast<DWORD>(size);
        const bool last = pos + size == pcm.size();
        const DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN | (first ? ACM_STREAMCONVERTF_START : 0) |
                            (last ? ACM_STREAMCONVERTF_END : 0);
        // Leaves the loop and not the function on an error, so that the header is still unprepared
        // below.
        if ((result = acmStreamConvert(stream, &header, flags)) != 0)
            break;
        mp3.append(reinterpret_cast<const char*>(target.data()), header.cbDstLengthUsed);
        // Moves on only by what the codec took. Source bytes it left are copied to the front of
        // the buffer and offered again in the next round.
        pos += header.cbSrcLengthUsed;
        // Reaching the end of the source is not enough, as the codec may still hold output. The
        // loop ends when a call with END gives no more bytes.
        if (last && header.cbDstLengthUsed == 0)
            break;
    }
    // The ACM wants the header back with the source length it was prepared with, and the loop has
    // changed it.
    header.cbSrcLength = chunk;
    const MMRESULT unprepared = acmStreamUnprepareHeader(stream, &header, 0);
    // An error from the conversion matters more than one from unpreparing.
    return result != 0 ? result : unprepared;
}

struct SineCase
{
    DWORD rate;
    WORD channels;
    DWORD kbps;
};

// GoogleTest finds this function by its name and uses it to show the parameter of a failed case as
// readable text.
void PrintTo(const SineCase& c, std::ostream* os)
{
    *os << c.rate << " Hz, " << c.channels << " channels, " << c.kbps << " kbit/s";
}

class AcmMp3CodecSine : public testing::TestWithParam<SineCase>
{
};

// The 440 Hz sine made at build time, resampled by sox for the case; the
// ACM chooses the driver, as the wrapper filter lets it.
TEST_P(AcmMp3CodecSine, EncodesIntoAnMp3FileThatDecodesBackToTheSine)
{
    const SineCase& c = GetParam();
    AcmTestDriver codec;
    ASSERT_NE(nullptr, codec.driver);
    testsupport::TempFolder folder;
    const CString wave = folder / "sine.wav";
    std::string output;
    ASSERT_EQ(0, RunNativeTool("sox " + NativePathArgument(testsupport::ProgramFolder() + "media\\sine440.wav") +
                                   " -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " " +
                                   NativePathArgument(wave),
                               output))
        << output;
    WavePcm pcm;
    ASSERT_TRUE(ReadWavePcm(wave, pcm));

    MPEGLAYER3WAVEFORMAT mp3Format = Mp3(c.rate, c.channels, c.kbps);
    HACMSTREAM stream = nullptr;
    // NONREALTIME lets the ACM take a driver that may convert more slowly than the sound plays.
    ASSERT_EQ(MMSYSERR_NOERROR,
              acmStreamOpen(&stream, nullptr, &pcm.format, &mp3Format.wfx, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME));
    std::string mp3;
    EXPECT_EQ(MMSYSERR_NOERROR, ConvertAll(stream, pcm.format, pcm.data, 0, mp3));
    EXPECT_EQ(MMSYSERR_NOERROR, acmStreamClose(stream, 0));
    const CString mp3Path = folder / "sine.mp3";
    ASSERT_TRUE(testsupport::WriteFileBytes(mp3Path, mp3));

    std::map<std::string, std::string> probe = audiocheck::Probe(mp3Path);
    EXPECT_EQ("mp3", probe["codec_name"]);
    EXPECT_EQ(std::to_string(c.rate), probe["sample_rate"]);
    EXPECT_EQ(std::to_string(c.channels), probe["channels"]);
    EXPECT_EQ(std::to_string(c.kbps * 1000), probe["bit_rate"]);
    // Without an Info frame a player also plays the codec's delay.
    const double frames = static_cast<double>(pcm.data.size() / pcm.format.nBlockAlign);
    // An MPEG frame has 1152 samples from 32000 Hz up and 576 below. For 2 s at 44100 Hz the
    // expected length is (88200 + 1105) / 44100, about 2.025 s, and two frames of tolerance are
    // about 0.052 s for the filling of the last frames.
    const double frameSeconds = (c.rate >= 32000 ? 1152.0 : 576.0) / c.rate;
    EXPECT_NEAR((frames + 1105) / c.rate, atof(probe["duration"].c_str()), 2 * frameSeconds) << probe["duration"];

    const CString decoded = folder / "decoded.wav";
    ASSERT_EQ(0, RunNativeTool("ffmpeg -v error -y -i " + NativePathArgument(mp3Path) + " -c:a pcm_s16le " +
                                   NativePathArgument(decoded),
                               output))
        << output;
    WavePcm back;
    ASSERT_TRUE(ReadWavePcm(decoded, back));
    EXPECT_EQ(c.channels, back.format.nChannels);
    // Compares the levels before and after, with 1 dB allowed for the lossy coding and the delay
    // at the start.
    EXPECT_NEAR(audiocheck::RmsLevelDb(wave), audiocheck::RmsLevelDb(decoded), 1.0);
    // The middle second, away from the delay and the end.
    const size_t second = c.rate * back.format.nBlockAlign;
    // With more than one and a half seconds decoded, at least a quarter of a second is left out on
    // either side of the middle one.
    ASSERT_GT(back.data.size(), second * 3 / 2);
    const PcmFormat format{c.rate, c.channels, 16, 0};
    EXPECT_NEAR(440.0, audiocheck::SineFrequency(back.data.substr((back.data.size() - second) / 2, second), format),
                3.0);
}

// The cases cover mono and stereo and the three groups of sample rates: 44100 and 48000 Hz are
// MPEG-1, 22050 and 16000 Hz MPEG-2, and 8000 Hz is MPEG-2.5.
INSTANTIATE_TEST_SUITE_P(Formats, AcmMp3CodecSine,
                         testing::Values(SineCase{44100, 2, 128}, SineCase{48000, 1, 96}, SineCase{22050, 1, 64},
                                         SineCase{16000, 2, 48}, SineCase{8000, 1, 16}));

// The two vectors run in parallel: the callback adds one entry to each, so an index means the same
// format in both.
struct EnumeratedFormats
{
    std::vector<MPEGLAYER3WAVEFORMAT> formats;
    std::vector<std::string> texts;
};

BOOL CALLBACK CollectFormat(HACMDRIVERID, LPACMFORMATDETAILSA details, DWORD_PTR instance, DWORD)
{
    auto* found = reinterpret_cast<EnumeratedFormats*>(instance);
    MPEGLAYER3WAVEFORMAT format = {};
    // Copies no more than the ACM says is there and no more than fits. With a shorter format the
    // rest stays 0.
    memcpy(&format, details->pwfx, std::min<size_t>(details->cbwfx, sizeof(format)));
    found->formats.push_back(format);
    found->texts.push_back(details->szFormat);
    // TRUE asks the ACM to go on with the next format; FALSE would end the enumeration.
    return TRUE;
}

TEST(AcmMp3Codec, EnumeratesItsBitRatesAtEveryRateAndEachOpensForItsPcm)
{
    AcmTestDriver codec;
    ASSERT_NE(nullptr, codec.driver);
    ACMFORMATTAGDETAILSA tag = {};
    tag.cbStruct = sizeof(tag);
    tag.dwFormatTag = WAVE_FORMAT_MPEGLAYER3;
    ASSERT_EQ(MMSYSERR_NOERROR, acmFormatTagDetailsA(codec.driver, &tag, ACM_FORMATTAGDETAILSF_FORMATTAG));
    EXPECT_EQ(sizeof(MPEGLAYER3WAVEFORMAT), tag.cbFormatSize);
    // Nine sample rates, mono and stereo, and 14 bit rates for each make 252 formats.
    EXPECT_EQ(9u * 2 * 14, tag.cStandardFormats);

    MPEGLAYER3WAVEFORMAT buffer = {};
    buffer.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    ACMFORMATDETAILSA details = {};
    details.cbStruct = sizeof(details);
    details.dwFormatTag = WAVE_FORMAT_MPEGLAYER3;
    details.pwfx = &buffer.wfx;
    details.cbwfx = sizeof(buffer);
    EnumeratedFormats found;
    // With the WFORMATTAG flag the ACM lists only formats of the tag in pwfx, so the tag has to be
    // in the buffer beforehand.
    ASSERT_EQ(MMSYSERR_NOERROR, acmFormatEnumA(codec.driver, &details, CollectFormat,
                                               reinterpret_cast<DWORD_PTR>(&found), ACM_FORMATENUMF_WFORMATTAG));
    // Also guards the fixed index into the texts below, which would be out of range in a shorter
    // list.
    ASSERT_EQ(tag.cStandardFormats, found.formats.size());
    for (const MPEGLAYER3WAVEFORMAT& format : found.formats) {
        WAVEFORMATEX pcm = Pcm(format.wfx.nSamplesPerSec, format.wfx.nChannels);
        WAVEFORMATEX mp3 = format.wfx;
        EXPECT_EQ(MMSYSERR_NOERROR,
                  acmStreamOpen(nullptr, codec.driver, &pcm, &mp3, nullptr, 0, 0, ACM_STREAMOPENF_QUERY))
            << format.wfx.nSamplesPerSec << " Hz " << format.wfx.nChannels << " ch " << format.wfx.nAvgBytesPerSec * 8
            << " bit/s";
    }
    // Each rate has 28 entries, 14 mono and then 14 stereo. Index 7 * 28 + 14 + 8 = 218 is
    // therefore the eighth rate, stereo, and its ninth bit rate.
    EXPECT_EQ("128 kBit/s, 44100 Hz, Stereo", found.texts[7 * 28 + 14 + 8]);

    // Only the mono formats at 22050 Hz: the bit rates of MPEG-2.
    EnumeratedFormats mono;
    // The ACM requires this member to be 0 on entry, and the first enumeration used the same
    // structure.
    details.fdwSupport = 0;
    // The two added flags make the ACM match the channels and rate in the buffer. They are set
    // anew because the buffer also served the first enumeration.
    buffer.wfx.nChannels = 1;
    buffer.wfx.nSamplesPerSec = 22050;
    ASSERT_EQ(MMSYSERR_NOERROR,
              acmFormatEnumA(codec.driver, &details, CollectFormat, reinterpret_cast<DWORD_PTR>(&mono),
                             ACM_FORMATENUMF_WFORMATTAG | ACM_FORMATENUMF_NCHANNELS | ACM_FORMATENUMF_NSAMPLESPERSEC));
    std::vector<DWORD> kbps;
    for (const MPEGLAYER3WAVEFORMAT& format : mono.formats)
        kbps.push_back(format.wfx.nAvgBytesPerSec * 8 / 1000);
    // The list ends at 160, which is why the next test expects 192 kbit/s to be refused at 22050
    // Hz.
    EXPECT_EQ((std::vector<DWORD>{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}), kbps);
}

TEST(AcmMp3Codec, RefusesToOpenStreamsItCannotEncode)
{
    AcmTestDriver codec;
    ASSERT_NE(nullptr, codec.driver);
    struct Refused
    {
        const char* name;
        WAVEFORMATEX pcm;
        MPEGLAYER3WAVEFORMAT mp3;
    };
    // Most pairs have a single flaw, so that a refusal can be put down to it. The rate of 44000 Hz
    // stands on both sides, as otherwise the pair would also differ in rate.
    const Refused cases[] = {
        {"8-bit PCM", Pcm(44100, 2, 8), Mp3(44100, 2, 128)},
        {"three channels", Pcm(44100, 3), Mp3(44100, 2, 128)},
        {"a rate MPEG does not know", Pcm(44000, 2), Mp3(44000, 2, 128)},
        {"a bit rate MPEG-1 does not know", Pcm(44100, 2), Mp3(44100, 2, 144)},
        {"a bit rate above MPEG-2's", Pcm(22050, 2), Mp3(22050, 2, 192)},
        {"another channel count", Pcm(44100, 2), Mp3(44100, 1, 64)},
        {"another rate", Pcm(48000, 2), Mp3(44100, 2, 128)},
    };
    // Takes a copy, because acmStreamOpen wants pointers to formats that are not const. With QUERY
    // it only tells whether the conversion is possible and opens no stream, so there is no handle
    // to pass or close.
    for (Refused c : cases) {
        EXPECT_EQ(ACMERR_NOTPOSSIBLE,
                  acmStreamOpen(nullptr, codec.driver, &c.pcm, &c.mp3.wfx, nullptr, 0, 0, ACM_STREAMOPENF_QUERY))
            << c.name;
    }
    // Decoding is not its job.
    MPEGLAYER3WAVEFORMAT mp3 = Mp3(44100, 2, 128);
    WAVEFORMATEX pcm = Pcm(44100, 2);
    EXPECT_EQ(ACMERR_NOTPOSSIBLE,
              acmStreamOpen(nullptr, codec.driver, &mp3.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_QUERY));
}

TEST(AcmMp3Codec, SuggestsAnMp3FormatOfTheSameRateAndChannels)
{
    AcmTestDriver codec;
    ASSERT_NE(nullptr, codec.driver);
    struct Suggestion
    {
        WAVEFORMATEX pcm;
        DWORD kbps;
    };
    // The expected bit rate depends on both values: 64 kbit/s per channel at 44100 Hz, 32 at 22050
    // Hz and 16 at 11025 Hz.
    for (Suggestion c : {Suggestion{Pcm(44100, 2), 128}, Suggestion{Pcm(44100, 1), 64}, Suggestion{Pcm(22050, 2), 64},
                         Suggestion{Pcm(11025, 1), 16}}) {
        MPEGLAYER3WAVEFORMAT suggested = {};
        suggested.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        // The flag makes the tag in the buffer a demand, and the codec fills in the rest of the
        // format.
        ASSERT_EQ(MMSYSERR_NOERROR, acmFormatSuggest(codec.driver, &c.pcm, &suggested.wfx, sizeof(suggested),
                                                     ACM_FORMATSUGGESTF_WFORMATTAG))
            << c.pcm.nSamplesPerSec;
        const MPEGLAYER3WAVEFORMAT expected = Mp3(c.pcm.nSamplesPerSec, c.pcm.nChannels, c.kbps);
        // WAVEFORMATEX is packed, so comparing its bytes meets no padding. The members behind it
        // are checked singly: for 11025 Hz and 16 kbit/s the block size is 104.
        EXPECT_EQ(0, memcmp(&expected.wfx, &suggested.wfx, sizeof(WAVEFORMATEX))) << c.pcm.nSamplesPerSec;
        EXPECT_EQ(MPEGLAYER3_ID_MPEG, suggested.wID);
        EXPECT_EQ(expected.nBlockSize, suggested.nBlockSize);
    }
}

// One stream used twice gives the same bytes each time (START begins a new
// MP3 stream), and so do destination buffers too small for what one piece
// gives: what does not fit comes with the next calls.
TEST(AcmMp3Codec, RestartsAtStartAndKeepsWhatTheDestinationCannotTake)
{
    AcmTestDriver codec;
    ASSERT_NE(nullptr, codec.driver);
    WavePcm pcm;
    ASSERT_TRUE(ReadWavePcm(testsupport::ProgramFolder() + "media\\sine440.wav", pcm));
    MPEGLAYER3WAVEFORMAT mp3Format = Mp3(44100, 2, 192);
    HACMSTREAM stream = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, acmStreamOpen(&stream, codec.driver, &pcm.format, &mp3Format.wfx, nullptr, 0, 0, 0));
    std::string first;
    std::string second;
    std::string pieces;
    EXPECT_EQ(MMSYSERR_NOERROR, ConvertAll(stream, pcm.format, pcm.data, 0, first));
    EXPECT_EQ(MMSYSERR_NOERROR, ConvertAll(stream, pcm.format, pcm.data, 0, second));
    // A tenth of a second at 192 kbit/s is about 2400 bytes, so 700 hold less than a third of what
    // a piece gives. The rest has to wait inside the codec without being lost or repeated.
    EXPECT_EQ(MMSYSERR_NOERROR, ConvertAll(stream, pcm.format, pcm.data, 700, pieces));
    EXPECT_EQ(MMSYSERR_NOERROR, acmStreamClose(stream, 0));
    // 2 s at 192 kbit/s.
    EXPECT_NEAR(48000.0, static_cast<double>(first.size()), 2000.0);
    // Comparing inside EXPECT_TRUE keeps the binary MP3 data out of the message when the check
    // fails.
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first == pieces);
}

}  // namespace
