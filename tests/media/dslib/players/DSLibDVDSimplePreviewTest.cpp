// The DVD preview over the test DVD and CD images. Without an X server the
// system's video renderers cannot take the decoders' pictures, so these
// tests give the preview a renderer that takes any picture; the window tests
// under X use the real ones.
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "support/DiscImages.h"
#include "support/WideText.h"
#include "FakeAudioEncoders.h"

#include "DSLibDVDSimplePreview.h"
#include "DSLibGraphHelpers.h"
#include "IDvdSourceInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace {

const CLSID kVmr7 = {0xB87BEB7B, 0x8D29, 0x423F, {0xAE, 0x4D, 0x65, 0x82, 0xC1, 0x01, 0x75, 0xAC}};
const CLSID kVmr9 = {0x51B4ABF3, 0x748F, 0x4E3B, {0xA2, 0x76, 0xC8, 0x28, 0x33, 0x0E, 0x92, 0x6A}};
const CLSID kVideoRenderer = {0x70E102B0, 0x5556, 0x11CE, {0x97, 0xC0, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
// {CB3C4833-E889-4BBE-8A33-5032E4B878E2}
const CLSID kVisualization = {0xCB3C4833, 0xE889, 0x4BBE, {0x8A, 0x33, 0x50, 0x32, 0xE4, 0xB8, 0x78, 0xE2}};

// The factories below sort every requested class by this test. Whatever is not one of these three
// counts as sound, so a further video class would be refused by NoSoundRenderer and passed
// unreplaced by HeadlessRenderers.
bool IsVideoRenderer(REFCLSID clsid)
{
    return clsid == kVmr7 || clsid == kVmr9 || clsid == kVideoRenderer;
}

// The null renderer stands in for the video renderers.
HRESULT HeadlessRenderers(REFCLSID clsid, IBaseFilter** filter)
{
    // Only the class is exchanged; the library's own factory still makes the filter. A sound class
    // passes through unchanged, so these tests use the real sound renderer.
    return DSLibCreateRendererFilter(IsVideoRenderer(clsid) ? CLSID_NullRenderer : clsid, filter);
}

// All three video classes are refused, so falling back from one of them to the next cannot succeed
// either.
HRESULT NoVideoRenderer(REFCLSID clsid, IBaseFilter** filter)
{
    return IsVideoRenderer(clsid) ? REGDB_E_CLASSNOTREG : HeadlessRenderers(clsid, filter);
}

HRESULT NoSoundRenderer(REFCLSID clsid, IBaseFilter** filter)
{
    return IsVideoRenderer(clsid) ? HeadlessRenderers(clsid, filter) : REGDB_E_CLASSNOTREG;
}

HRESULT NoRenderer(REFCLSID, IBaseFilter**)
{
    // The output pointer is left as it was, so a caller can rely only on the result code.
    return REGDB_E_CLASSNOTREG;
}

using testsupport::Wide;

bool VisualizationModuleExists()
{
    // The name is appended without a separator, so the folder's text has to end in one.
    return testsupport::FileExistsAt(testsupport::ProgramFolder() + "PwAudioVisualization.ax");
}

// A visualisation filter of this process with a 160 x 120 picture output and a CD sound output.
ComPtr<IBaseFilter> MakeVisualization()
{
    // The plain pointer serves only to add pins; the ComPtr that is returned keeps the filter
    // alive.
    CScriptedFilter* filter = nullptr;
    ComPtr<IBaseFilter> made = MakeScriptedFilter(&filter, kVisualization);
    filter->AddInputPin();
    VIDEOINFOHEADER picture = {};
    // At 32 bits a pixel the rows need no padding, so the image size is 160 * 120 * 4 = 76800
    // bytes. The header's frame duration stays zero, which matters to the frame rate check in the
    // audio CD test.
    picture.bmiHeader = {sizeof(BITMAPINFOHEADER), 160, 120, 1, 32, BI_RGB, 160 * 120 * 4};
    filter->AddOutputPin({MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, &picture, sizeof(picture))});
    // Two channels of 16 bits make a block of 4 bytes, hence 44100 * 4 = 176400 bytes a second.
    WAVEFORMATEX sound = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    filter->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &sound, sizeof(sound))});
    return made;
}

class DvdPreview : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starting from a failure makes the assertion catch a constructor that never writes its
        // result.
        HRESULT created = E_FAIL;
        preview = std::make_unique<CDSLibDVDSimplePreview>(&created, HeadlessRenderers);
        ASSERT_EQ(S_OK, created);
    }

    // Looks the filter up by its name in the graph and asks its first input pin for a peer.
    // ConnectedTo fails on an unconnected pin, so a renderer that is in the graph but not
    // connected gives false, just like a missing one.
    bool RendererConnected(LPCWSTR name)
    {
        ComPtr<IBaseFilter> filter;
        if (FAILED(preview->Graph()->FilterGraph2()->FindFilterByName(name, filter.Put())))
            return false;
        ComPtr<IPin> input, peer;
        return SUCCEEDED(DSLibGetInputPin(filter.Get(), 0, input.Put())) && SUCCEEDED(input->ConnectedTo(peer.Put()));
    }

    bool HasSource()
    {
        int count = 0;
        // Without a source the preview answers E_POINTER. Any other result counts as a source,
        // even a failure: an open audio CD answers E_NOTIMPL here. The cast picks the stream
        // selector's method, since the preview also has a GetAudioStreamCount that takes a LONG.
        return static_cast<ISourceStreamSelector*>(preview.get())->GetAudioStreamCount(&count) != E_POINTER;
    }

    // The title that the DVD filter in the preview's graph delivers.
    LONG AppliedTitle()
    {
        ComPtr<IBaseFilter> filter;
        ComPtr<IDvdSourceInfo> info;
        // The value stays -1 when the filter or its interface is not found, which matches neither
        // of the titles 0 and 1 that the tests expect.
        LONG title = -1;
        if (SUCCEEDED(preview->Graph()->FilterGraph2()->FindFilterByName(L"DVD Source", filter.Put())) &&
            SUCCEEDED(filter.As(IID_IDvdSourceInfo, info)))
            info->GetCurrentTitle(&title);
        return title;
    }

    const std::wstring dvd = Wide(testsupport::BuildMediaPath("containers\\DVD"));
    std::unique_ptr<CDSLibDVDSimplePreview> preview;
};

}  // namespace

// A missing renderer makes the constructor report the factory's error, yet the object stays
// usable. The half whose renderer could be made goes on answering: without a video renderer
// GetVolume returns S_OK while GetRendererClassId returns E_POINTER.
TEST(DvdPreviewRenderers, ARendererThatCannotBeMadeIsReportedAndOpeningNeedsBoth)
{
    const struct
    {
        const char* name;
        DSLibRendererFactory factory;
        bool video;
        bool sound;
    } cases[] = {
        {"no video renderer", NoVideoRenderer, false, true},
        {"no sound renderer", NoSoundRenderer, true, false},
        {"none", NoRenderer, false, false},
    };
    const std::wstring dvd = Wide(testsupport::BuildMediaPath("containers\\DVD"));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts as a success so that a constructor that leaves it alone is noticed.
        HRESULT created = S_OK;
        CDSLibDVDSimplePreview preview(&created, test.factory);
        EXPECT_EQ(REGDB_E_CLASSNOTREG, created);
        GUID clsid = GUID_NULL;
        EXPECT_EQ(test.video ? S_OK : E_POINTER, preview.GetRendererClassId(&clsid));
        LONG volume = 0;
        EXPECT_EQ(test.sound ? S_OK : E_POINTER, preview.GetVolume(&volume));
        // Opening repeats the creation error even when only one of the two renderers is absent,
        // and the count below shows that no source was left behind.
        EXPECT_EQ(REGDB_E_CLASSNOTREG, preview.Open(dvd.c_str()));
        int count = 0;
        EXPECT_EQ(E_POINTER, preview.GetAudioStreamCount(&count));
        // Closing needs no renderer and succeeds though nothing was opened.
        EXPECT_EQ(S_OK, preview.Open(nullptr));
    }
}

// Each forwarded call has to check for the source before using it. The arguments are valid
// pointers and plain values, so E_POINTER can only speak of the absent source and not of a bad
// argument.
TEST_F(DvdPreview, BeforeAnOpenEveryForwardedOperationNeedsASource)
{
    EXPECT_EQ(S_OK, preview->Open(nullptr));
    DSLibMediaSummary summary = {};
    DSLibAudioStreamInfo audioRecord = {};
    DSLibVideoStreamInfo videoRecord = {};
    // The LONG and the int are kept apart because the pointer's type chooses between the two
    // GetAudioStreamCount overloads, and both are called below.
    LONG value = 0;
    int count = 0;
    bool enabled = false;
    DvdSourceAudioStreamInfo audio = {};
    DvdSourceSubpictureInfo subpicture = {};
    CDSLibDVDSimplePreview& p = *preview;
    const std::function<HRESULT()> operations[] = {
        [&] { return p.GetSummary(&summary); },
        [&] { return p.GetAudioStreamCount(&value); },
        [&] { return p.GetVideoStreamCount(&value); },
        [&] { return p.GetAudioStreamInfo(0, &audioRecord); },
        [&] { return p.GetVideoStreamInfo(0, &videoRecord); },
        [&] { return p.GetAudioStreamDetails(0, &audioRecord); },
        [&] { return p.GetVideoStreamDetails(0, &videoRecord); },
        [&] { return p.GetAudioStreamCount(&count); },
        [&] { return p.GetAudioStreamInfo(0, &enabled, &audio); },
        [&] { return p.SelectAudioStream(0); },
        [&] { return p.SelectAudioStreamById(0x80); },
        [&] { return p.GetSubpictureStreamCount(&count); },
        [&] { return p.GetSubpictureStreamInfo(0, &enabled, &subpicture); },
        [&] { return p.SelectSubpictureStream(0); },
        [&] { return p.SelectSubpictureStreamById(0x20); },
        [&] { return p.GetSelectedTitle(&value); },
        [&] { return p.SelectTitle(0); },
        [&] { return p.SelectChapter(0, 0); },
        [&] { return p.Reserved6(1, 2, 3, 4); },
        [&] { return p.Reserved7(1, 2); },
        [&] { return p.Reserved8(); },
        [&] { return p.Reserved9(1, 2); },
        [&] { return p.Reserved10(1, 2); },
        [&] { return p.Reserved11(1); },
        [&] { return p.Reserved12(1); },
        [&] { return p.Apply(); },
    };
    for (size_t index = 0; index < std::size(operations); ++index) {
        // The operations have no names, so the trace gives the position in the array of the one
        // that failed.
        SCOPED_TRACE(index);
        EXPECT_EQ(E_POINTER, operations[index]());
    }
}

TEST_F(DvdPreview, ADvdOpensWithBothRenderersConnected)
{
    ASSERT_EQ(S_OK, preview->Open(dvd.c_str()));
    EXPECT_TRUE(RendererConnected(L"VideoRnd"));
    EXPECT_TRUE(RendererConnected(L"AudioRnd"));
    DSLibMediaSummary summary = {};
    ASSERT_EQ(S_OK, preview->GetSummary(&summary));
    EXPECT_EQ(DSLibSourceKindDvdVideo, summary.kind);

    int count = 0;
    ASSERT_EQ(S_OK, preview->GetAudioStreamCount(&count));
    EXPECT_EQ(2, count);
    // Set to true beforehand, so the EXPECT_FALSE below proves that the call wrote the value: the
    // second stream is not the selected one after opening.
    bool enabled = true;
    DvdSourceAudioStreamInfo audio = {};
    ASSERT_EQ(S_OK, preview->GetAudioStreamInfo(1, &enabled, &audio));
    EXPECT_EQ(0x81, audio.streamId);
    EXPECT_FALSE(enabled);
    // With two streams the valid indices are 0 and 1, so the count itself is the first index past
    // the end.
    EXPECT_EQ(E_INVALIDARG, preview->SelectAudioStream(count));
    EXPECT_EQ(E_INVALIDARG, preview->SelectAudioStream(-1));
    // Changing the stream on an open disc must leave the sound renderer connected, which the next
    // line checks.
    EXPECT_EQ(S_OK, preview->SelectAudioStream(1));
    EXPECT_TRUE(RendererConnected(L"AudioRnd"));
}

// SelectTitle and SelectChapter only leave a navigation pending. Until Apply carries it out, calls
// that would change a stream are refused with E_ACCESSDENIED, while the stream counts and the
// audio stream's details can still be read.
TEST_F(DvdPreview, AfterATitleChangeStreamsCannotChangeUntilTheNavigationIsApplied)
{
    ASSERT_EQ(S_OK, preview->Open(dvd.c_str()));
    CDSLibDVDSimplePreview& p = *preview;
    bool enabled = false;
    DvdSourceAudioStreamInfo audio = {};
    DvdSourceSubpictureInfo subpicture = {};
    // GetSubpictureStreamInfo is refused together with the selections although it only reads; the
    // subpicture count further down is still given.
    const std::function<HRESULT()> refused[] = {
        [&] { return p.SelectAudioStream(1); },
        [&] { return p.SelectAudioStreamById(0x81); },
        [&] { return p.GetSubpictureStreamInfo(0, &enabled, &subpicture); },
        [&] { return p.SelectSubpictureStream(0); },
        [&] { return p.SelectSubpictureStreamById(0x20); },
    };
    // The rounds run in this order on one preview. The first ends at title 1, so the second, which
    // selects chapter 1 of title 0, must bring the title back to 0 and cannot pass by changing
    // nothing.
    const struct
    {
        const char* name;
        std::function<HRESULT()> navigate;
        LONG title;
    } navigations[] = {
        {"title", [&] { return p.SelectTitle(1); }, 1},
        {"chapter", [&] { return p.SelectChapter(0, 1); }, 0},
    };
    for (const auto& navigation : navigations) {
        SCOPED_TRACE(navigation.name);
        ASSERT_EQ(S_OK, navigation.navigate());
        for (size_t index = 0; index < std::size(refused); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(E_ACCESSDENIED, refused[index]());
        }
        int count = 0;
        // The navigation is still pending here, and these reads must succeed all the same.
        EXPECT_EQ(S_OK, p.GetAudioStreamCount(&count));
        EXPECT_EQ(2, count);
        EXPECT_EQ(S_OK, p.GetAudioStreamInfo(0, &enabled, &audio));
        EXPECT_EQ(S_OK, p.GetSubpictureStreamCount(&count));
        ASSERT_EQ(S_OK, p.Apply());
        // The title is read from the source filter in the graph and not from the preview, which
        // shows that Apply reached the filter.
        EXPECT_EQ(navigation.title, AppliedTitle());
        EXPECT_TRUE(RendererConnected(L"VideoRnd"));
        EXPECT_TRUE(RendererConnected(L"AudioRnd"));
        // The same call was refused before Apply, so its success shows that the pending state has
        // ended.
        EXPECT_EQ(S_OK, p.SelectAudioStreamById(0x81));
    }
}

TEST_F(DvdPreview, PositionsAreTheTitlesAndASeekMovesThem)
{
    ASSERT_EQ(S_OK, preview->Open(dvd.c_str()));
    // Title 1 lasts 2 s; the renderers ask through the decoders up to the source.
    LONGLONG duration = -1;
    ASSERT_EQ(S_OK, preview->GetPosition(nullptr, &duration));
    // Positions count units of 100 ns, so 2 s is 20000000 and dividing by 1e7 gives seconds. The
    // tolerance admits 19000000 to 21000000.
    EXPECT_NEAR(2.0, duration / 1e7, 0.1);
    // 10000000 units are 1 s, the middle of the title. The test never runs the graph, so the
    // position is expected back exactly.
    ASSERT_EQ(S_OK, preview->SetPosition(10000000));
    LONGLONG current = -1;
    ASSERT_EQ(S_OK, preview->GetPosition(&current, nullptr));
    EXPECT_EQ(10000000, current);
    // Either output may be null, and so may both at once.
    EXPECT_EQ(S_OK, preview->GetPosition(nullptr, nullptr));
}

TEST_F(DvdPreview, OpenWithoutAPathClosesTheSource)
{
    ASSERT_EQ(S_OK, preview->Open(dvd.c_str()));
    ASSERT_TRUE(HasSource());
    EXPECT_EQ(S_OK, preview->Open(nullptr));
    EXPECT_FALSE(HasSource());
    // The whole list is compared: the source and the decoders must be gone, while the two
    // renderers stay in the graph for the next opening.
    EXPECT_EQ((std::vector<std::wstring>{L"AudioRnd", L"VideoRnd"}),
              testsupport::FilterNames(preview->Graph()->FilterGraph2()));
}

TEST_F(DvdPreview, WhatIsNeitherADvdVideoNorAnAudioCdLeavesNoSource)
{
    testsupport::TempFolder folder;
    // The folder object has to live through the loop, because the DVD-VR case opens its path.
    testsupport::WriteDvdVrFolder(folder.Path());
    const struct
    {
        const char* name;
        std::wstring path;
        HRESULT expected;
    } cases[] = {
        {"DVD-VR", Wide(folder.Path()), E_NOTIMPL},
        {"media file", Wide(testsupport::BuildMediaPath("containers\\tone.wav")), E_FAIL},
        {"DVD without sound", Wide(testsupport::BuildMediaPath("containers\\DVD-SILENT")), E_FAIL},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from an open DVD, so the failed opening must also have closed the
        // earlier source and taken its filters out.
        ASSERT_EQ(S_OK, preview->Open(dvd.c_str()));
        EXPECT_EQ(test.expected, preview->Open(test.path.c_str()));
        EXPECT_FALSE(HasSource());
        EXPECT_EQ((std::vector<std::wstring>{L"AudioRnd", L"VideoRnd"}),
                  testsupport::FilterNames(preview->Graph()->FilterGraph2()));
    }
}

TEST_F(DvdPreview, AnAudioCdShowsItsVisualizationAndChangesTracks)
{
    if (VisualizationModuleExists())
        GTEST_SKIP() << "PwAudioVisualization.ax lies beside the tests: the run without it tests the stand-in";
    // Registered before Open, since the preview asks for the filter by its class while it builds
    // the graph. The registration is scoped and has to last through the track change below.
    ScopedClassObject visualization(kVisualization, MakeVisualization);
    testsupport::TempFolder folder;
    // Two entries give two tracks, so there is a chapter with index 1 to change to.
    testsupport::WriteCdImage(folder.Path(), {75, 150});
    ASSERT_EQ(S_OK, preview->Open(Wide(folder.Path()).c_str()));
    EXPECT_TRUE(RendererConnected(L"VideoRnd"));
    EXPECT_TRUE(RendererConnected(L"AudioRnd"));
    DSLibVideoStreamInfo picture = {};
    ASSERT_EQ(S_OK, preview->GetVideoStreamInfo(0, &picture));
    EXPECT_EQ(25.0, picture.frameRate);
    int count = 0;
    // E_NOTIMPL and not E_POINTER: a source is open, but an audio CD offers no choice of audio
    // streams.
    EXPECT_EQ(E_NOTIMPL, preview->GetAudioStreamCount(&count));

    // The visualisation's outputs stay connected through the track change.
    ASSERT_EQ(S_OK, preview->SelectChapter(0, 1));
    // SelectChapter alone leaves the change pending, as on a DVD; the connections are checked
    // after Apply has carried it out.
    ASSERT_EQ(S_OK, preview->Apply());
    EXPECT_TRUE(RendererConnected(L"VideoRnd"));
    EXPECT_TRUE(RendererConnected(L"AudioRnd"));
    EXPECT_EQ(S_FALSE, preview->Reserved8());
}

// The preview inherits several interfaces, and each base has its own address within the object.
// The expected pointers are therefore cast to the exact interface before they become void*, and a
// query that returned another base's address would fail the comparison.
TEST_F(DvdPreview, QueriesAnswerTheFiveInterfacesOfThePreview)
{
    const struct
    {
        const char* name;
        const IID* iid;
        void* expected;
    } cases[] = {
        {"audio renderer", &IID_IDSLibBaseAudioRenderer, static_cast<IDSLibBaseAudioRenderer*>(preview.get())},
        {"video renderer", &IID_IDSLibBaseVideoRenderer, static_cast<IDSLibBaseVideoRenderer*>(preview.get())},
        {"media information", &IID_IDSLibSourceMediaInfo, static_cast<IDSLibSourceMediaInfo*>(preview.get())},
        {"stream selector", &IID_ISourceStreamSelector, static_cast<ISourceStreamSelector*>(preview.get())},
        {"navigation", &IID_IDvdPlusControls2, static_cast<IDvdPlusControls2*>(preview.get())},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        void* answer = nullptr;
        ASSERT_EQ(S_OK, preview->NonDelegatingQueryInterface(*test.iid, &answer));
        EXPECT_EQ(test.expected, answer);
        // A successful query adds a reference, which has to be given back. The cast from void*
        // works because every COM interface begins with the methods of IUnknown.
        static_cast<IUnknown*>(answer)->Release();
    }
    void* answer = nullptr;
    EXPECT_EQ(E_NOINTERFACE, preview->NonDelegatingQueryInterface(IID_IOldEncoderDVDControl, &answer));
    EXPECT_EQ(E_POINTER, preview->NonDelegatingQueryInterface(IID_IUnknown, nullptr));
}
