/*
 * Encodes a sine to Vorbis packets in memory, pushes them through the writer in two runs, and
 * checks that the finished Ogg file plays back as one stream. The packets are delivered unpaged
 * with their granule positions, so the pages in the file are the writer's work. Level, duration
 * and title are then measured on the file, which shows whether packets, timing and headers
 * survived the break between the runs.
 */
#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "VorbisPacketType.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>

namespace {

const double kPi = 3.14159265358979323846;

struct VorbisPacket
{
    std::string bytes;
    LONGLONG granule;
};

// A second of a 440 Hz stereo sine at 44100 Hz, Vorbis-encoded with a
// title in its comment header: the three headers, then the audio packets.
std::vector<VorbisPacket> EncodeSine()
{
    const int rate = 44100, frames = 44100;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Sine");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);

    std::vector<VorbisPacket> packets;
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    // The bytes are copied because libvorbis owns the packet memory. Headers carry no audio
    // position, hence the granule of -1.
    for (const ogg_packet& header : headers)
        packets.push_back({std::string(reinterpret_cast<const char*>(header.packet), header.bytes), -1});

    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        buffer[0][i] = buffer[1][i] = 0.5f * static_cast<float>(std::sin(2 * kPi * 440 * i / rate));
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of the input; without it the encoder would hold back the
    // last blocks and the final granule position.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            packets.push_back(
                {std::string(reinterpret_cast<const char*>(packet.packet), packet.bytes), packet.granulepos});
    }
    // Cleared in reverse order of setup, since the block refers to the dsp state and that to the
    // info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return packets;
}

CMediaType VorbisType()
{
    WAVEFORMATEX format = {};
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_VorbisPackets;
    type.SetFormat(FORMAT_WaveFormatEx, &format, sizeof(format));
    return type;
}

}  // namespace

TEST(AudioWriterOgg, PutsVorbisPacketsIntoOggPagesOverSegments)
{
    const std::vector<VorbisPacket> packets = EncodeSine();
    // Three headers and at least two audio packets.
    ASSERT_GT(packets.size(), 4u);
    testsupport::TempFolder folder;
    const CString output = folder / "sine.ogg";
    {
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.control->SetOutputFormat(AUDIO_FILE_TYPE_OGG_VORBIS));
        ASSERT_EQ(S_OK, writer.SetFile(output));
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(VorbisType()));
        // Two runs of one stream, as the segments of one output come.
        const size_t half = packets.size() / 2;
        // The three headers come once, at the start of the first run; the second run goes on with
        // the next packet and does not repeat them.
        for (auto [from, to] : {std::pair<size_t, size_t>{0, half}, {half, packets.size()}}) {
            ASSERT_HRESULT_SUCCEEDED(writer.graph.MediaControl()->Run());
            for (size_t i = from; i < to; ++i)
                ASSERT_EQ(S_OK, writer.source->Deliver(packets[i].bytes, packets[i].granule));
            ASSERT_EQ(S_OK, writer.source->DeliverEndOfStream());
            long code = 0;
            EXPECT_EQ(S_OK, writer.graph.MediaEvent()->WaitForCompletion(30000, &code));
            EXPECT_EQ(EC_COMPLETE, code);
            writer.graph.MediaControl()->Stop();
        }
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }
    const std::string written = testsupport::ReadFileBytes(output);
    EXPECT_EQ(0, written.compare(0, 4, "OggS"));
    auto probed = audiocheck::Probe(output);
    EXPECT_EQ("vorbis", probed["codec_name"]);
    EXPECT_EQ("44100", probed["sample_rate"]);
    EXPECT_EQ("2", probed["channels"]);
    EXPECT_EQ("Sine", probed["TAG:TITLE"]);
    // The tolerance is one frame at 44100 Hz, so the last granule position must end the stream at
    // 44100 frames, not at a full Vorbis block.
    EXPECT_NEAR(1.0, std::atof(probed["duration"].c_str()), 1.0 / 44100);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, and 20 * log10(0.354) is about
    // -9.03 dB.
    EXPECT_NEAR(-9.03, audiocheck::RmsLevelDb(output), 0.3);
    EXPECT_TRUE(audiocheck::DecodesCleanly(output));
}
