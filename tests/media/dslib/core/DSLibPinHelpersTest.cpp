/*
 * Tests helpers that count, find and inspect filter pins, on a real graph and on scripted filters.
 * The fixture writes a short stereo wave file and builds a graph from it, which gives its tests a
 * parser with one pin in each direction and a known format. The scripted tests offer hand-made
 * format blocks instead, to check how many bytes are copied for a given block size and what is
 * left in the caller's record.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibFourccCode.h"
#include "DSLibGraphHelpers.h"
#include "ScriptedFilter.h"

#include <cstring>

using testsupport::PinOf;

namespace {

// SetUp runs anew for each test. Members are destroyed in reverse order, so wave lets go of the
// graph before the folder with its source file goes away; keep folder declared first.
class PinHelpers : public testing::Test
{
protected:
    void SetUp() override
    {
        path = folder / "tone.wav";
        ASSERT_TRUE(testsupport::WriteFileBytes(path, testsupport::MakeWaveFile(2, 11025, 500)));
        wave = testsupport::BuildWaveGraph(path);
        ASSERT_TRUE(wave.graph);
    }

    testsupport::TempFolder folder;
    CString path;
    testsupport::WaveGraph wave;
};

}  // namespace

TEST_F(PinHelpers, CountsAndFindsPinsByDirection)
{
    // -1 cannot be a count, so a result that was left unwritten shows up.
    int inputs = -1, outputs = -1;
    ASSERT_EQ(S_OK, DSLibCountPinsByDirection(wave.parser.Get(), &inputs, &outputs));
    EXPECT_EQ(1, inputs);
    EXPECT_EQ(1, outputs);

    ComPtr<IPin> pin;
    EXPECT_EQ(S_OK, DSLibGetInputPin(wave.parser.Get(), 0, pin.Put()));
    EXPECT_EQ(S_OK, DSLibGetOutputPin(wave.parser.Get(), 0, pin.Put()));
    EXPECT_EQ(E_FAIL, DSLibGetOutputPin(wave.parser.Get(), 1, pin.Put())) << "index equal to the count";
    // The pin found by the call before is gone as well: a failed lookup leaves the pointer empty.
    EXPECT_FALSE(pin);
}

TEST_F(PinHelpers, CountsOutputPinsByKind)
{
    int count = -1;
    // The last argument picks the kind: -1 counts every output pin and 1 the audio ones.
    ASSERT_EQ(S_OK, DSLibCountOutputPins(&count, wave.parser.Get(), -1));
    EXPECT_EQ(1, count);
    ASSERT_EQ(S_OK, DSLibCountOutputPins(&count, wave.parser.Get(), 1));
    EXPECT_EQ(1, count) << "an audio pin";
    // Kind 0 matches nothing on this audio-only parser, which gives S_FALSE and still writes the
    // count.
    EXPECT_EQ(S_FALSE, DSLibCountOutputPins(&count, wave.parser.Get(), 0));
    EXPECT_EQ(0, count);
    // With -1 a filter that has no output pin gives S_OK and 0, not S_FALSE as for an unmatched
    // kind.
    ASSERT_EQ(S_OK, DSLibCountOutputPins(&count, wave.sink.Get(), -1));
    EXPECT_EQ(0, count);
}

TEST_F(PinHelpers, FindsPinsByTheTypesTheyOffer)
{
    ComPtr<IPin> output = PinOf(wave.parser.Get(), PINDIR_OUTPUT);
    // A null subtype accepts any subtype of the major type, whereas GUID_NULL as the major type is
    // refused and does not act as a wildcard.
    EXPECT_EQ(S_OK, DSLibPinOffersType(output.Get(), MEDIATYPE_Audio, nullptr));
    EXPECT_EQ(S_OK, DSLibPinOffersType(output.Get(), MEDIATYPE_Audio, &MEDIASUBTYPE_PCM));
    EXPECT_EQ(E_FAIL, DSLibPinOffersType(output.Get(), MEDIATYPE_Audio, &MEDIASUBTYPE_MPEG1AudioPayload));
    EXPECT_EQ(E_FAIL, DSLibPinOffersType(output.Get(), MEDIATYPE_Video, nullptr));
    EXPECT_EQ(E_INVALIDARG, DSLibPinOffersType(output.Get(), GUID_NULL, nullptr));

    ComPtr<IPin> found;
    ASSERT_EQ(S_OK, DSLibFindOutputPinByType(found.Put(), wave.parser.Get(), 0, MEDIATYPE_Audio, nullptr));
    EXPECT_EQ(output.Get(), found.Get());
    // The index starts at 0, so 1 is already past the single audio output.
    EXPECT_EQ(E_FAIL, DSLibFindOutputPinByType(found.Put(), wave.parser.Get(), 1, MEDIATYPE_Audio, nullptr));
    EXPECT_EQ(E_FAIL, DSLibFindOutputPinByType(found.Put(), wave.parser.Get(), 0, MEDIATYPE_Video, nullptr));
}

TEST_F(PinHelpers, ReadsTheWaveFormatOfARealParser)
{
    WAVEFORMATEX format = {};
    ASSERT_EQ(S_OK, DSLibGetPinWaveFormat(PinOf(wave.parser.Get(), PINDIR_OUTPUT).Get(), &format));
    EXPECT_EQ(WAVE_FORMAT_PCM, format.wFormatTag);
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(11025u, format.nSamplesPerSec);
    EXPECT_EQ(16, format.wBitsPerSample);

    CMediaType first;
    // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK before using the type.
    EXPECT_EQ(S_FALSE, DSLibGetFirstOutputMediaType(PinOf(wave.parser.Get(), PINDIR_INPUT).Get(), &first));
    ASSERT_EQ(S_OK, DSLibGetFirstOutputMediaType(PinOf(wave.parser.Get(), PINDIR_OUTPUT).Get(), &first));
    EXPECT_EQ(MEDIATYPE_Audio, first.majortype);
}

TEST(PinHelpersScripted, WaveFormatBlocksAreReadWithinTheirSize)
{
    BYTE block[40];
    // Byte i holds i + 1, so no source byte is zero and a zero in the result cannot have been
    // copied.
    for (BYTE i = 0; i < sizeof(block); ++i)
        block[i] = static_cast<BYTE>(i + 1);
    // A 16-byte block lacks the cbSize field, so 16 bytes are copied and the last two of the
    // record must read zero. A 40-byte block is cut to the 18 bytes of WAVEFORMATEX.
    struct Case
    {
        ULONG blockSize;
        ULONG copied;
    } cases[] = {{16, 16}, {18, 18}, {40, 18}};
    for (const Case& c : cases) {
        CScriptedFilter* scripted = nullptr;
        ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
        // The video type stands first, so the helper has to pass over it to reach the audio type.
        scripted->AddOutputPin({MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24),
                                MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, block, c.blockSize)});
        // WAVEFORMATEX is packed to 18 bytes and a BYTE needs no alignment, so guard follows it
        // without padding and takes the first bytes of an overrun.
        struct
        {
            WAVEFORMATEX format;
            BYTE guard[4];
        } out;
        // The fill value differs from zero, so the tail of a short block reads as zero only if the
        // helper clears it.
        std::memset(&out, 0xEE, sizeof(out));
        ASSERT_EQ(S_OK, DSLibGetPinWaveFormat(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &out.format));
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&out.format);
        for (ULONG i = 0; i < sizeof(WAVEFORMATEX); ++i)
            EXPECT_EQ(i < c.copied ? i + 1 : 0u, bytes[i]) << "block " << c.blockSize << " byte " << i;
        for (BYTE guard : out.guard)
            EXPECT_EQ(0xEE, guard) << "the 18-byte record was overrun, block " << c.blockSize;
    }

    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
    scripted->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM)});
    // An audio type without a format block gives S_FALSE and leaves the caller's record alone, so
    // the 7 survives.
    WAVEFORMATEX untouched = {};
    untouched.nChannels = 7;
    EXPECT_EQ(S_FALSE, DSLibGetPinWaveFormat(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &untouched));
    EXPECT_EQ(7, untouched.nChannels);
}

TEST(PinHelpersScripted, TellsDvStreamsByTheirFirstType)
{
    DVINFO info;
    std::memset(&info, 0x5A, sizeof(info));
    // Four bytes longer than the 32-byte DVINFO. Such a stream is still recognised, but its block
    // is not copied and the caller gets zeros.
    const BYTE longBlock[36] = {1, 2, 3};
    struct Case
    {
        CMediaType first;
        int kind;
        HRESULT result;
        bool blockCopied;
    } cases[] = {
        {MakeType(MEDIATYPE_Video, FourccGuid(DSLibFourcc("dvsd")), FORMAT_DvInfo, &info, sizeof(info)), 2, S_OK, true},
        {MakeType(MEDIATYPE_Video, FourccGuid(DSLibFourcc("dvhd")), FORMAT_DvInfo, longBlock, sizeof(longBlock)), 2,
         S_OK, false},
        {MakeType(MEDIATYPE_Interleaved, FourccGuid(DSLibFourcc("dvsd")), FORMAT_DvInfo, &info, sizeof(info)), 1, S_OK,
         true},
        {MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24), 0, S_FALSE, false},
        {MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM), 0, S_FALSE, false},
    };
    for (Case& c : cases) {
        CScriptedFilter* scripted = nullptr;
        ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
        // The interleaved type in second place must not count; if it did, the RGB24 and PCM rows
        // would not give kind 0.
        scripted->AddOutputPin({c.first, MakeType(MEDIATYPE_Interleaved, GUID_NULL)});
        int kind = -1;
        DVINFO out;
        // A non-zero start value shows that the record is cleared even when the stream is not DV.
        std::memset(&out, 0x11, sizeof(out));
        EXPECT_EQ(c.result, DSLibGetDvStreamKind(PinOf(filter.Get(), PINDIR_OUTPUT).Get(), &kind, &out)) << &c - cases;
        EXPECT_EQ(c.kind, kind) << &c - cases;
        DVINFO expected;
        std::memset(&expected, 0, sizeof(expected));
        if (c.blockCopied)
            expected = info;
        EXPECT_EQ(0, std::memcmp(&expected, &out, sizeof(out))) << &c - cases;
    }
}
