// The audio-CD source over disc folder images. Beside the module the tests
// use it; a second run from a folder without it (dslib_tests_without_visualization)
// puts a scripted filter of this process in its place.
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "support/DiscImages.h"
#include "support/WideText.h"
#include "FakeAudioEncoders.h"

#include "DSLibAudioCDSource.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

#include <functional>
#include <string>

namespace {

// {CB3C4833-E889-4BBE-8A33-5032E4B878E2}
const CLSID kVisualization = {0xCB3C4833, 0xE889, 0x4BBE, {0x8A, 0x33, 0x50, 0x32, 0xE4, 0xB8, 0x78, 0xE2}};
constexpr LONGLONG kUnitsPerSecond = 10000000;

using testsupport::Wide;

bool VisualizationModuleExists()
{
    return testsupport::FileExistsAt(testsupport::ProgramFolder() + "PwAudioVisualization.ax");
}

// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body,
// ahead of any setup it should spare.
#define SKIP_WITH_VISUALIZATION_MODULE()                                                                               \
    if (VisualizationModuleExists())                                                                                   \
    GTEST_SKIP() << "PwAudioVisualization.ax lies beside the tests: the run without it tests the stand-in"

CMediaType PictureType()
{
    // Zeroing the header leaves AvgTimePerFrame at 0, which is the missing frame rate that the
    // output pin test depends on.
    VIDEOINFOHEADER header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = 160;
    header.bmiHeader.biHeight = 120;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    // Four bytes a pixel: 160 * 120 * 4 = 76,800 bytes, which also serves as the fixed sample size
    // below.
    header.bmiHeader.biSizeImage = 160 * 120 * 4;
    CMediaType type = MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, &header, sizeof(header));
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = header.bmiHeader.biSizeImage;
    return type;
}

CMediaType CdSoundType()
{
    // Two channels of 16 bits make a block of 4 bytes, and 44,100 blocks a second give 176,400
    // bytes a second.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    return MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &format, sizeof(format));
}

// A visualisation filter of this process: one input, a picture output
// (without a frame rate) unless left out, and a sound output.
class VisualizationStandIn
{
public:
    explicit VisualizationStandIn(bool withPicture = true)
        : m_classObject(kVisualization, [withPicture] {
              // The raw pointer is for scripting the pins only; the reference is held by the
              // ComPtr that is returned.
              CScriptedFilter* filter = nullptr;
              ComPtr<IBaseFilter> made = MakeScriptedFilter(&filter, kVisualization);
              filter->AddInputPin();
              if (withPicture)
                  filter->AddOutputPin({PictureType()});
              // Added after the picture, so with a picture the sound is output 1 and the picture
              // output 0. Tests look the pins up by these numbers.
              filter->AddOutputPin({CdSoundType()});
              return made;
          })
    {
    }

private:
    ScopedClassObject m_classObject;
};

// A disc of two tracks, one and two seconds long.
class CdSource : public testing::Test
{
protected:
    void SetUp() override
    {
        // An audio CD plays 75 sectors a second, so 75 and 150 sectors last one and two seconds.
        testsupport::WriteCdImage(disc, {75, 150});
        path = Wide(disc);
    }

    ComPtr<IBaseFilter> FilterNamed(LPCWSTR name)
    {
        ComPtr<IBaseFilter> filter;
        // The result is not checked: a name that is not in the graph gives a null pointer.
        graph.FilterGraph2()->FindFilterByName(name, filter.Put());
        return filter;
    }

    // What the wave parser reads of the CD filter's stream.
    LONGLONG ParsedDuration()
    {
        // The pin and its seeking interface are released on return, so measuring leaves no
        // reference that could disturb a later rebuild. A result of -1 means that the parser's
        // output was not found or gave no duration.
        ComPtr<IPin> output = testsupport::PinOf(FilterNamed(L"MS Wave parser").Get(), PINDIR_OUTPUT);
        ComPtr<IMediaSeeking> seeking;
        LONGLONG duration = -1;
        if (output && SUCCEEDED(output->QueryInterface(IID_IMediaSeeking, seeking.PutVoid())))
            seeking->GetDuration(&duration);
        return duration;
    }

    testsupport::TempFolder folder;
    // Members are built in order: the disc path needs the folder, and the source needs the graph.
    // In reverse, the source is destroyed before the graph it points to.
    const CString disc = folder.Path();
    std::wstring path;
    CDSLibGraph graph;
    CDSLibAudioCDSource source{&graph};
};

}  // namespace

TEST_F(CdSource, WithoutTheVisualizationTheBuildEndsWithItsCreationFailure)
{
    SKIP_WITH_VISUALIZATION_MODULE();
    // The parser and the CD filter are added before the visualisation is created, so they are in
    // the graph when the failure ends the build.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, source.Open(path.c_str(), 0));
    // What was added before stays until the next reset.
    EXPECT_EQ((std::vector<std::wstring>{L"MS Wave parser", L"PW CD Audio Source"}),
              testsupport::FilterNames(graph.FilterGraph2()));
    // A failed build offers no pins, although two filters remain in the graph.
    EXPECT_EQ(0, source.GetPinCount(-1));
    EXPECT_EQ(E_POINTER, source.DvdApply());
}

TEST_F(CdSource, TheVisualizationOutputsAreTheOutputPins)
{
    SKIP_WITH_VISUALIZATION_MODULE();
    VisualizationStandIn visualization;
    ASSERT_EQ(S_OK, source.Open(path.c_str(), 0));
    EXPECT_EQ((std::vector<std::wstring>{L"MS Wave parser", L"PW CD Audio Source", L"PW Visualization"}),
              testsupport::FilterNames(graph.FilterGraph2()));
    EXPECT_EQ(1, source.StreamPins().GetPinCount(-1));
    // With -1 the count covers both kinds, here one picture and one sound pin. They are the
    // visualisation's outputs, not the single pin held by the stream pins.
    EXPECT_EQ(2, source.GetPinCount(-1));
    ComPtr<IBaseFilter> filter = FilterNamed(L"PW Visualization");
    EXPECT_EQ(testsupport::PinOf(filter.Get(), PINDIR_OUTPUT, 0).Get(), source.GetPin(DSLIB_PIN_VIDEO, 0));
    EXPECT_EQ(testsupport::PinOf(filter.Get(), PINDIR_OUTPUT, 1).Get(), source.GetPin(DSLIB_PIN_AUDIO, 0));
    // The whole disc is read at first: one second plus two.
    EXPECT_EQ(3 * kUnitsPerSecond, ParsedDuration());

    // A picture without a frame rate is shown at 25 frames a second; neither record has a description.
    for (auto read : {&CDSLibAudioCDSource::GetVideoStreamInfo, &CDSLibAudioCDSource::GetVideoStreamDetails}) {
        DSLibVideoStreamInfo info = {};
        ASSERT_EQ(S_OK, (source.*read)(0, &info));
        EXPECT_EQ(25.0, info.frameRate);
        EXPECT_STREQ("", info.description);
    }
    DSLibVideoStreamInfo info = {};
    // There is one picture stream, so index 1 is already out of range.
    EXPECT_EQ(E_INVALIDARG, source.GetVideoStreamInfo(1, &info));
}

TEST_F(CdSource, AVisualizationWithoutAPictureOutputFailsTheBuild)
{
    SKIP_WITH_VISUALIZATION_MODULE();
    VisualizationStandIn visualization(false);
    // This failure comes later than a missing class: the filter exists and its input is connected
    // before the absent picture output is noticed.
    EXPECT_EQ(E_FAIL, source.Open(path.c_str(), 0));
    ComPtr<IPin> input = testsupport::PinOf(FilterNamed(L"PW Visualization").Get(), PINDIR_INPUT);
    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, input->ConnectedTo(peer.Put())) << "the sound reaches the visualisation";
    EXPECT_EQ(0, source.GetPinCount(-1));
}

TEST_F(CdSource, AChosenTrackIsWhatTheParserReadsAfterTheApply)
{
    SKIP_WITH_VISUALIZATION_MODULE();
    VisualizationStandIn visualization;
    ASSERT_EQ(S_OK, source.Open(path.c_str(), 0));
    // Tracks count from zero, so 1 is the second track, the one of two seconds.
    ASSERT_EQ(S_OK, source.DvdSelectChapter(0, 1));
    EXPECT_EQ(3 * kUnitsPerSecond, ParsedDuration()) << "nothing changes before the apply";
    // Only the apply makes the parser read the chosen track, so its duration drops from three
    // seconds to two.
    ASSERT_EQ(S_OK, source.DvdApply());
    EXPECT_EQ(2 * kUnitsPerSecond, ParsedDuration());
    {
        // Wine's parser frees its output pin when its input disconnects:
        // no reference to it outlives the next open.
        ComPtr<IPin> input = testsupport::PinOf(FilterNamed(L"PW Visualization").Get(), PINDIR_INPUT);
        ComPtr<IPin> peer;
        // The apply has to leave the chain joined again, with the parser feeding the
        // visualisation.
        ASSERT_EQ(S_OK, input->ConnectedTo(peer.Put()));
        EXPECT_EQ(testsupport::PinOf(FilterNamed(L"MS Wave parser").Get(), PINDIR_OUTPUT).Get(), peer.Get());
    }

    LONG title = -1;
    EXPECT_EQ(S_OK, source.DvdGetCurrentTitle(&title));
    EXPECT_EQ(0, title);
    EXPECT_EQ(S_FALSE, source.DvdOperation6());
    EXPECT_EQ(E_NOTIMPL, source.DvdOperation4(1, 2, 3, 4));
    // The disc has two tracks, so 1 is the last valid index.
    EXPECT_EQ(E_INVALIDARG, source.DvdSelectChapter(0, 2));
    // A second open builds again.
    EXPECT_EQ(S_OK, source.Open(path.c_str(), 0));
    // Opening again drops the chosen track: the duration is back at the full three seconds.
    EXPECT_EQ(3 * kUnitsPerSecond, ParsedDuration());
}

TEST_F(CdSource, TheVisualizationModuleShowsTheCd)
{
    if (!VisualizationModuleExists())
        GTEST_SKIP() << "PwAudioVisualization.ax is not beside the tests";
    ASSERT_EQ(S_OK, source.Open(path.c_str(), 0));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_VIDEO));
    EXPECT_EQ(1, source.GetPinCount(DSLIB_PIN_AUDIO));
    DSLibVideoStreamInfo info = {};
    ASSERT_EQ(S_OK, source.GetVideoStreamInfo(0, &info));
    // The module picks its own rate, so the test asks only for at least one frame a second.
    EXPECT_LE(1.0, info.frameRate);
    ASSERT_EQ(S_OK, source.DvdSelectChapter(0, 1));
    ASSERT_EQ(S_OK, source.DvdApply());
    EXPECT_EQ(2 * kUnitsPerSecond, ParsedDuration());
}

// Navigation works through the CD filter, which does not exist before an open, so these calls give
// E_POINTER. Stream selection gives E_NOTIMPL instead, since it is not offered at all.
TEST(CdSourceUnbuilt, NavigationNeedsTheCdFilterAndNoStreamCanBeChosen)
{
    CDSLibGraph graph;
    CDSLibAudioCDSource source(&graph);
    LONG title = 0;
    const std::function<HRESULT()> navigation[] = {
        [&] { return source.DvdGetCurrentTitle(&title); }, [&] { return source.DvdSelectTitle(0); },
        [&] { return source.DvdSelectChapter(0, 1); },     [&] { return source.DvdOperation6(); },
        [&] { return source.DvdOperation10(1); },          [&] { return source.DvdApply(); },
    };
    for (size_t index = 0; index < std::size(navigation); ++index) {
        // Adds the index to a failure message, as the lambdas have no names to tell them apart.
        SCOPED_TRACE(index);
        EXPECT_EQ(E_POINTER, navigation[index]());
    }

    ComPtr<ISourceStreamSelector> selector;
    // The selector interface is handed out even though each of its calls below is refused, so a
    // caller has to check the calls and not just the query.
    ASSERT_EQ(S_OK, source.NonDelegatingQueryInterface(IID_ISourceStreamSelector, selector.PutVoid()));
    int count = 0;
    bool enabled = false;
    DvdSourceAudioStreamInfo audio = {};
    DvdSourceSubpictureInfo subpicture = {};
    const std::function<HRESULT()> streams[] = {
        [&] { return selector->GetAudioStreamCount(&count); },
        [&] { return selector->GetAudioStreamInfo(0, &enabled, &audio); },
        [&] { return selector->SelectAudioStream(0); },
        [&] { return selector->SelectAudioStreamById(0); },
        [&] { return selector->GetSubpictureStreamCount(&count); },
        [&] { return selector->GetSubpictureStreamInfo(0, &enabled, &subpicture); },
        [&] { return selector->SelectSubpictureStream(0); },
        [&] { return selector->SelectSubpictureStreamById(0); },
    };
    for (size_t index = 0; index < std::size(streams); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(E_NOTIMPL, streams[index]());
    }
}
