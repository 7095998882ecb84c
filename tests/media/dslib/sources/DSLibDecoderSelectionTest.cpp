/*
 * Checks which decoder filter DSLibSelectAudioDecoder and DSLibSelectVideoDecoder return for the
 * media types that a pin offers. Each table row builds a SplitterGraph whose scripted filter
 * offers hand-made types, so no media file is needed, and then compares the class id of the
 * returned filter. The probe test covers types that give no decoder and looks for filters or
 * connections left in the graph. The last test passes arguments that must be refused.
 */
#include "support/DShowTestGraph.h"

#include "DSLibDecoderSelection.h"
#include "DSLibFourccCode.h"
#include "OutsideFilterClsids.h"
#include "ScriptedFilter.h"

#include <mmreg.h>

#include <vector>

using testsupport::FilterNames;
using testsupport::PinOf;

namespace {

// Subtype and tag are separate arguments because a stream may disagree with itself, as the DTS row
// does with 0xFFAA and 0x2001. PCM gets consistent numbers: 2 channels of 16 bits make 4 bytes a
// block, and 48000 blocks make 192000 bytes a second. Other tags get the outline of a compressed
// stream, with no sample size and a block of 1.
CMediaType WaveType(REFGUID subtype, WORD tag)
{
    WAVEFORMATEX wave = {};
    wave.wFormatTag = tag;
    wave.nChannels = 2;
    wave.nSamplesPerSec = 48000;
    wave.nAvgBytesPerSec = tag == WAVE_FORMAT_PCM ? 192000 : 24000;
    wave.nBlockAlign = tag == WAVE_FORMAT_PCM ? 4 : 1;
    wave.wBitsPerSample = tag == WAVE_FORMAT_PCM ? 16 : 0;
    return MakeType(MEDIATYPE_Audio, subtype, FORMAT_WaveFormatEx, &wave, sizeof(wave));
}

CMediaType PictureType(REFGUID subtype, DWORD compression)
{
    VIDEOINFOHEADER info = {};
    // In units of 100 nanoseconds: 400000 is 40 milliseconds, or 25 pictures a second.
    info.AvgTimePerFrame = 400000;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 160;
    info.bmiHeader.biHeight = 120;
    info.bmiHeader.biCompression = compression;
    return MakeType(MEDIATYPE_Video, subtype, FORMAT_VideoInfo, &info, sizeof(info));
}

// A scripted splitter in a graph with one output pin offering the types.
struct SplitterGraph
{
    explicit SplitterGraph(std::vector<CMediaType> types)
    {
        graph = testsupport::MakeFilterGraph();
        // Used just to add the pin; the splitter member is what holds the filter.
        CScriptedFilter* scripted = nullptr;
        splitter = MakeScriptedFilter(&scripted);
        scripted->AddOutputPin(std::move(types));
        graph->AddFilter(splitter.Get(), L"Splitter");
        // Taken after AddOutputPin, as the filter has no output to find before that.
        pin = PinOf(splitter.Get(), PINDIR_OUTPUT);
    }

    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> splitter;
    ComPtr<IPin> pin;
};

CLSID ClassOf(IBaseFilter* filter)
{
    // No filter gives GUID_NULL, so a missing decoder shows up as a failed comparison instead of a
    // crash.
    CLSID clsid = GUID_NULL;
    if (filter)
        filter->GetClassID(&clsid);
    return clsid;
}

}  // namespace

TEST(DecoderSelection, AudioDecodersByTheTable)
{
    struct Case
    {
        const char* name;
        // The types are offered in this order. The last two rows put a type first that must be
        // passed over, so the decoder has to come from the second.
        std::vector<CMediaType> types;
        CLSID decoder;
    } const cases[] = {
        {"AC-3", {WaveType(MEDIASUBTYPE_DOLBY_AC3, 0x2000)}, CLSID_Ac3Decoder},
        {"AC-3 by tag 0x2000", {WaveType(DSLibFourccSubtype(0x2000), 0x2000)}, CLSID_Ac3Decoder},
        {"MPEG-2 audio", {WaveType(MEDIASUBTYPE_MPEG2_AUDIO, 0x50)}, CLSID_Qvm2MpegAudioCodec},
        {"MPEG layer 3", {WaveType(DSLibFourccSubtype(0x55), 0x55)}, CLSID_Qvm2MpegAudioCodec},
        {"DVD LPCM", {WaveType(MEDIASUBTYPE_DVD_LPCM_AUDIO, 1)}, CLSID_PwLpcmDecoder},
        {"AMR", {WaveType(DSLibFourccSubtype(0x3A), 0x3A)}, CLSID_PwAmrDecoder},
        {"AAC", {WaveType(DSLibFourccSubtype(0x0AAC), 0x0AAC)}, CLSID_PwAacDecoder},
        {"DTS", {WaveType(DSLibFourccSubtype(0xFFAA), 0x2001)}, CLSID_PwDtsDecoder},
        {"G.726", {WaveType(DSLibFourccSubtype(0x45), 0x45)}, CLSID_PwG726Codec},
        {"RealAudio has no decoder here: the next type decides",
         {WaveType(DSLibFourccSubtype(DSLibFourcc("COOK")), 0), WaveType(MEDIASUBTYPE_DVD_LPCM_AUDIO, 1)},
         CLSID_PwLpcmDecoder},
        {"video types of an audio pin are passed over",
         {PictureType(MEDIASUBTYPE_MPEG2_VIDEO, 0), WaveType(MEDIASUBTYPE_DOLBY_AC3, 0x2000)},
         CLSID_Ac3Decoder},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SplitterGraph split(test.types);
        // Taken before the call so that the check below notices any filter that the selection adds
        // to the graph and leaves there.
        const std::vector<std::wstring> before = FilterNames(split.graph.Get());
        ComPtr<IBaseFilter> decoder;
        ASSERT_EQ(S_OK, DSLibSelectAudioDecoder(split.graph.Get(), split.pin.Get(), decoder.Put()));
        EXPECT_EQ(test.decoder, ClassOf(decoder.Get()));
        EXPECT_EQ(before, FilterNames(split.graph.Get())) << "the decoder is in no graph";
    }
}

TEST(DecoderSelection, VideoDecodersByTheTable)
{
    struct Case
    {
        const char* name;
        // As with audio, the last two rows lead with a type that must be skipped. The MJPG one has
        // no format block, and the MPEG-2 type after it decides.
        std::vector<CMediaType> types;
        CLSID decoder;
    } const cases[] = {
        {"XviD", {PictureType(DSLibFourccSubtype(DSLibFourcc("XVID")), DSLibFourcc("XVID"))}, CLSID_Qvm2VideoDecoder},
        {"MPEG-4 part 2",
         {PictureType(DSLibFourccSubtype(DSLibFourcc("mp4v")), DSLibFourcc("mp4v"))},
         CLSID_Qvm2VideoDecoder},
        {"MPEG-2", {PictureType(MEDIASUBTYPE_MPEG2_VIDEO, 0)}, CLSID_PwMpegVideoDecoder},
        {"MPEG-1 payload", {PictureType(MEDIASUBTYPE_MPEG1Payload, 0)}, CLSID_PwMpegVideoDecoder},
        {"H.264", {PictureType(DSLibFourccSubtype(DSLibFourcc("avc1")), DSLibFourcc("avc1"))}, CLSID_Qvm2H264Decoder},
        {"H.263", {PictureType(DSLibFourccSubtype(DSLibFourcc("H263")), DSLibFourcc("H263"))}, CLSID_H263FlvDecoder},
        {"an unknown type is skipped",
         {PictureType(DSLibFourccSubtype(DSLibFourcc("ZZZZ")), DSLibFourcc("ZZZZ")),
          PictureType(MEDIASUBTYPE_MPEG2_VIDEO, 0)},
         CLSID_PwMpegVideoDecoder},
        {"MJPG without a block is skipped, not given to the MJPEG decompressor",
         {MakeType(MEDIATYPE_Video, DSLibFourccSubtype(DSLibFourcc("MJPG"))), PictureType(MEDIASUBTYPE_MPEG2_VIDEO, 0)},
         CLSID_PwMpegVideoDecoder},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SplitterGraph split(test.types);
        ComPtr<IBaseFilter> decoder;
        ASSERT_EQ(S_OK, DSLibSelectVideoDecoder(split.graph.Get(), split.pin.Get(), decoder.Put()));
        EXPECT_EQ(test.decoder, ClassOf(decoder.Get()));
    }
}

TEST(DecoderSelection, TheProbeLeavesTheGraphAsItWas)
{
    SplitterGraph pcm({WaveType(MEDIASUBTYPE_PCM, WAVE_FORMAT_PCM)});
    ComPtr<IBaseFilter> decoder;
    // S_FALSE with an empty pointer means that no decoder is needed. It is a success code, so a
    // caller has to look at the pointer as well.
    EXPECT_EQ(S_FALSE, DSLibSelectAudioDecoder(pcm.graph.Get(), pcm.pin.Get(), decoder.Put()))
        << "PCM feeds the test renderer itself";
    EXPECT_FALSE(decoder);
    EXPECT_EQ(std::vector<std::wstring>{L"Splitter"}, FilterNames(pcm.graph.Get()));
    ComPtr<IPin> peer;
    // The trial must also undo its connection: a pin left connected could not be joined to
    // anything else.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, pcm.pin->ConnectedTo(peer.Put()));

    // A tag that has no row in the audio table. Here the call fails, where PCM above succeeds
    // without a decoder.
    SplitterGraph unknown({WaveType(DSLibFourccSubtype(0x7777), 0x7777)});
    EXPECT_TRUE(FAILED(DSLibSelectAudioDecoder(unknown.graph.Get(), unknown.pin.Get(), decoder.Put())))
        << "nothing decodes the type";
    EXPECT_EQ(std::vector<std::wstring>{L"Splitter"}, FilterNames(unknown.graph.Get()));

    // Unlike the MJPG row in the video table, this type has its format block and no other type
    // follows it.
    SplitterGraph mjpeg({PictureType(DSLibFourccSubtype(DSLibFourcc("MJPG")), DSLibFourcc("MJPG"))});
    EXPECT_TRUE(FAILED(DSLibSelectVideoDecoder(mjpeg.graph.Get(), mjpeg.pin.Get(), decoder.Put())))
        << "Wine has no MJPEG decompressor";
    EXPECT_EQ(std::vector<std::wstring>{L"Splitter"}, FilterNames(mjpeg.graph.Get()));
}

TEST(DecoderSelection, Arguments)
{
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> filter = MakeScriptedFilter(&scripted);
    scripted->AddInputPin();
    ComPtr<IGraphBuilder> graph = testsupport::MakeFilterGraph();
    ComPtr<IBaseFilter> decoder;
    // The pin belongs to the filter's input side, and a decoder can be chosen just for an output.
    EXPECT_EQ(E_INVALIDARG,
              DSLibSelectAudioDecoder(graph.Get(), PinOf(filter.Get(), PINDIR_INPUT).Get(), decoder.Put()));
    // Either null argument gives E_POINTER. The graph is null in the first call and the pin in the
    // second.
    EXPECT_EQ(E_POINTER, DSLibSelectVideoDecoder(nullptr, PinOf(filter.Get(), PINDIR_INPUT).Get(), decoder.Put()));
    EXPECT_EQ(E_POINTER, DSLibSelectVideoDecoder(graph.Get(), nullptr, decoder.Put()));
}
