#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "AudioEncoderFilter.h"

using testsupport::PinOf;

namespace {

const CLSID kClsidTestEncoder = {0x5C1E0B7A, 0x2D6F, 0x4E0B, {0x9A, 0x33, 0x51, 0x7C, 0x0E, 0x8D, 0x42, 0x19}};
const char kTrailer[] = "END!";

// "Encodes" 16-bit PCM into the same PCM in packets of whole blocks of
// frames, holding back the frames of an unfinished block as an encoder with
// a delay does; the end of the stream gives them and a trailer frame.
class CBlockEncoder : public CAudioEncoderFilter
{
public:
    CBlockEncoder() : CAudioEncoderFilter(L"Block Encoder", nullptr, kClsidTestEncoder) {}

    // Public so that the tests can see how many streams were begun and which parameters arrived.
    int streams = 0;
    AudioEncoderParams applied;
    bool joins = false;

protected:
    bool PacketsJoin() const override { return joins; }
    HRESULT GetOutputFormat(const PcmFormat& input, CMediaType& output) override
    {
        output = PcmMediaType(input);
        return S_OK;
    }
    // Whole blocks bound every packet: 1000 frames of 16-bit stereo are 4000 bytes.
    long MaxPacketSize(const PcmFormat& input) override { return kBlock * input.BlockAlign(); }
    HRESULT BeginStream(const PcmFormat& input, DWORD& timeRate, std::vector<EncodedPacket>&) override
    {
        ++streams;
        m_block = input.BlockAlign();
        // Frames held from an earlier stream must not leak into the new one; EndStream leaves them
        // in place.
        m_held.clear();
        // Packet durations are given in frames, so the rate they count in is the sample rate.
        timeRate = input.sampleRate;
        return S_OK;
    }
    HRESULT Encode(const BYTE* pcm, size_t frames, std::vector<EncodedPacket>& packets) override
    {
        m_held.append(reinterpret_cast<const char*>(pcm), frames * m_block);
        const size_t blockBytes = kBlock * m_block;
        // 1500 stereo frames, 6000 bytes, give one packet of 4000 bytes and leave 2000 held for
        // the next call or for EndStream.
        while (m_held.size() >= blockBytes) {
            packets.push_back({m_held.substr(0, blockBytes), kBlock, false});
            m_held.erase(0, blockBytes);
        }
        return S_OK;
    }
    HRESULT EndStream(std::vector<EncodedPacket>& packets) override
    {
        // When the input ended on a block border, this packet is empty and lasts 0 frames.
        packets.push_back({m_held, static_cast<LONGLONG>(m_held.size() / m_block), false});
        // The trailer is one frame long. With 16-bit stereo m_block is 4, just the four characters
        // of kTrailer; a much wider frame would read past the array.
        packets.push_back({std::string(kTrailer, m_block), 1, false});
        return S_OK;
    }
    HRESULT ApplyParameters(AudioEncoderParams& params) override
    {
        // Copied before the adjustment, so applied keeps the bitrate as it was requested.
        applied = params;
        if (params.bitrate % 1000 == 0)
            return S_OK;
        // 128500 becomes 128000, and S_FALSE tells the caller that a value was changed.
        params.bitrate = params.bitrate / 1000 * 1000;
        return S_FALSE;
    }

private:
    static const size_t kBlock = 1000;
    size_t m_block = 0;
    std::string m_held;
};

PcmFormat Stereo16()
{
    PcmFormat format;
    format.sampleRate = 8000;
    format.channels = 2;
    format.bitsPerSample = 16;
    return format;
}

// Frames of a counting pattern, so that any loss or repeat shows.
std::string Frames(size_t count, uint16_t first)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        // The value goes into both channels. Frames(700, 1500) continues where Frames(1500, 0)
        // stops, so two runs joined correctly read as one count.
        const uint16_t value = static_cast<uint16_t>(first + i);
        for (int channel = 0; channel < 2; ++channel)
            bytes.append(reinterpret_cast<const char*>(&value), 2);
    }
    return bytes;
}

class AudioEncoderBase : public testing::Test
{
protected:
    // push source -> block encoder -> writer (WAV).
    void SetUp() override
    {
        ASSERT_EQ(S_OK, writer.SetFile(output));
        encoder = new CBlockEncoder;
        // Joins is called here and not in a constructor, where the override of a derived fixture
        // would not yet take effect. It is set before any pin is connected.
        encoder->joins = Joins();
        filter = ComPtr<IBaseFilter>(static_cast<IBaseFilter*>(encoder));
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->AddFilter(filter.Get(), L"Block Encoder"));
        ComPtr<IBaseFilter> source = MakeTestPushSource(PcmMediaType(Stereo16()), &writer.source);
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->AddFilter(source.Get(), L"Push Source"));
        ASSERT_HRESULT_SUCCEEDED(writer.graph.GraphBuilder()->ConnectDirect(
            PinOf(source.Get(), PINDIR_OUTPUT).Get(), PinOf(filter.Get(), PINDIR_INPUT).Get(), nullptr));
        ASSERT_HRESULT_SUCCEEDED(writer.ConnectToWriter(PinOf(filter.Get(), PINDIR_OUTPUT).Get()));
        ASSERT_HRESULT_SUCCEEDED(filter.As(IID_ISegmentContinuation, continuation));
    }

    virtual bool Joins() const { return false; }

    // The PCM data of the finished file.
    std::string WrittenData()
    {
        // Finishes the file first, so it is called once, after the last run.
        EXPECT_EQ(S_OK, writer.control->FinishFile());
        const std::string data = audiocheck::RiffChunk(testsupport::ReadFileBytes(output), "data");
        return data;
    }

    // The folder must stay ahead of output, whose initializer uses it.
    testsupport::TempFolder folder;
    CString output = folder / "encoded.wav";
    WriterGraph writer;
    CBlockEncoder* encoder = nullptr;
    ComPtr<IBaseFilter> filter;
    ComPtr<ISegmentContinuation> continuation;
};

// The same with packets that share samples.
class JoiningAudioEncoder : public AudioEncoderBase
{
protected:
    bool Joins() const override { return true; }
};

}  // namespace

TEST_F(AudioEncoderBase, EncodesSamplesOfAnySizeAndFlushesAtTheEnd)
{
    // Samples cut inside frames and inside the encoder's blocks.
    const std::string pcm = Frames(2500, 0);
    // Byte 1001 is one byte into frame 250 and byte 6001 one byte into frame 1500. The 2500 frames
    // make two whole blocks, and the last 500 come out at the end of the stream.
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({pcm.substr(0, 1001), pcm.substr(1001, 5000), pcm.substr(6001)}));
    EXPECT_EQ(pcm + std::string(kTrailer, 4), WrittenData());
    EXPECT_EQ(1, encoder->streams);
}

TEST_F(AudioEncoderBase, ContinuationJoinsRunsIntoOneStream)
{
    const std::string first = Frames(1500, 0), second = Frames(700, 1500);
    // Set before the run, since it decides what the end of that run does. The 500 frames held
    // after the first run then join the 700 of the second, and no trailer appears between them.
    ASSERT_EQ(S_OK, continuation->SetContinuation(TRUE));
    // The end of the first run's stream still completes the run.
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({first}));
    // The last run must be allowed to end the stream, or the held frames and the trailer would be
    // missing from the file.
    ASSERT_EQ(S_OK, continuation->SetContinuation(FALSE));
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({second}));
    EXPECT_EQ(first + second + std::string(kTrailer, 4), WrittenData());
    EXPECT_EQ(1, encoder->streams);
}

TEST_F(JoiningAudioEncoder, JoinedPacketsReachTheFileByTheEndOfEachRun)
{
    const std::string first = Frames(1500, 0), second = Frames(700, 1500);
    ASSERT_EQ(S_OK, continuation->SetContinuation(TRUE));
    // The first 3000 bytes are 750 frames, too few for a block; the second sample completes one
    // and leaves 500 frames in the encoder.
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({first.substr(0, 3000), first.substr(3000)}));
    // The WAV header and the one whole block; the rest waits in the encoder.
    LONGLONG size = 0;
    ASSERT_EQ(S_OK, writer.control->GetOutputSize(&size));
    EXPECT_EQ(44 + 4000, size);
    ASSERT_EQ(S_OK, continuation->SetContinuation(FALSE));
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({second}));
    EXPECT_EQ(first + second + std::string(kTrailer, 4), WrittenData());
}

// The counterpart of the joined runs: each run flushes its held frames and its own trailer, and
// the writer appends the second stream to the first.
TEST_F(AudioEncoderBase, WithoutContinuationEachRunIsAStreamOfItsOwn)
{
    const std::string first = Frames(1500, 0), second = Frames(700, 1500);
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({first}));
    ASSERT_EQ(EC_COMPLETE, writer.RunPushed({second}));
    EXPECT_EQ(first + std::string(kTrailer, 4) + second + std::string(kTrailer, 4), WrittenData());
    EXPECT_EQ(2, encoder->streams);
}

TEST_F(AudioEncoderBase, ParametersAreCheckedAndAdjustedValuesWrittenBack)
{
    ComPtr<IAudioEncoderParams> params;
    ASSERT_HRESULT_SUCCEEDED(filter.As(IID_IAudioEncoderParams, params));
    LONG rate = 44100, channels = 2, bits = 16, bitrate = 128500, vbr = AUDIO_ENCODER_VBR;
    // The null pointers are parameters the caller leaves out.
    EXPECT_EQ(S_FALSE, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, &vbr,
                                             nullptr, nullptr));
    EXPECT_EQ(128000, bitrate);
    EXPECT_TRUE(encoder->applied.vbr);
    // The bitrate written back is already a multiple of 1000, so nothing is adjusted this time.
    // The omitted vbr must read as off and not keep its value from the call before.
    EXPECT_EQ(S_OK, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                          nullptr, nullptr));
    EXPECT_FALSE(encoder->applied.vbr);
    bits = 24;
    EXPECT_EQ(E_INVALIDARG, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                                  nullptr, nullptr));
    // Made valid again so that the channel count is the one wrong value in the next call.
    bits = 16;
    channels = 0;
    EXPECT_EQ(E_INVALIDARG, params->SetParameters(&rate, &channels, &bits, nullptr, nullptr, &bitrate, nullptr, nullptr,
                                                  nullptr, nullptr));
    // An encoder without tags in its stream does not answer ITagWriter.
    ComPtr<ITagWriter> tags;
    EXPECT_EQ(E_NOINTERFACE, filter.As(IID_ITagWriter, tags));
}
