/*
 * Checks a renderer filter that swallows a stream and counts what it received. SetUp builds file
 * source, wave parser and renderer but leaves the last link open, because accepted types must be
 * added through the control interface before ConnectParserDirectly makes the pins negotiate. The
 * tests then look at whether that link succeeds, and in one case at the counts after a run.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"
#include "support/WaveFile.h"

#include "DSLibGraph.h"
#include "IDSLibTestRendererControl.h"

using testsupport::PinOf;

namespace {

class TestRenderer : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / "a.wav", testsupport::MakeWaveFile(2, 44100, 20000)));
        ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_DSLibTestRenderer, renderer.Put(), L"TRND"));
        ASSERT_HRESULT_SUCCEEDED(renderer.As(IID_IDSLibTestRendererControl, control));
        source = testsupport::AddFileSource(graph.GraphBuilder(), folder / "a.wav");
        parser = testsupport::AddSystemFilter(graph.GraphBuilder(), testsupport::kClsidWaveParser, L"Parser");
        ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph.GraphBuilder(), source.Get(), parser.Get()));
    }

    HRESULT ConnectParserDirectly()
    {
        // ConnectDirect puts no other filter in between, so a failure is the refusal of the two
        // pins themselves. The temporary pin pointers live until the call has returned.
        return graph.GraphBuilder()->ConnectDirect(PinOf(parser.Get(), PINDIR_OUTPUT).Get(),
                                                   PinOf(renderer.Get(), PINDIR_INPUT).Get(), nullptr);
    }

    // A type without a format block (pbFormat stays null), so nothing has to be freed.
    static AM_MEDIA_TYPE Pattern(REFGUID major, REFGUID subtype, REFGUID format)
    {
        AM_MEDIA_TYPE type = {};
        type.majortype = major;
        type.subtype = subtype;
        type.formattype = format;
        type.bFixedSizeSamples = TRUE;
        type.lSampleSize = 1;
        return type;
    }

    // Declared first and so destroyed last, after the graph and the filters that read a.wav.
    testsupport::TempFolder folder;
    CDSLibGraph graph;
    ComPtr<IBaseFilter> renderer, source, parser;
    ComPtr<IDSLibTestRendererControl> control;
};

}  // namespace

TEST_F(TestRenderer, TakesAnyStreamAndCompletesAsARenderer)
{
    ASSERT_HRESULT_SUCCEEDED(ConnectParserDirectly());
    EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder()));
    LONGLONG samples = 0, bytes = 0;
    ASSERT_EQ(S_OK, control->GetReceived(&samples, &bytes));
    EXPECT_GT(samples, 0);
    // Only the wave data counts, without the file's header, and none of it may be lost.
    EXPECT_EQ(testsupport::WaveDataSize(2, 20000), bytes);
}

TEST_F(TestRenderer, TakesOnlyTheTypesItWasGiven)
{
    const AM_MEDIA_TYPE video = Pattern(MEDIATYPE_Video, MEDIASUBTYPE_YUY2, FORMAT_VideoInfo);
    ASSERT_EQ(S_OK, control->AddAcceptedType(&video));
    EXPECT_HRESULT_FAILED(ConnectParserDirectly());

    // Types add up: the video entry stays, and PCM as a second entry is enough to let the same
    // parser connect.
    const AM_MEDIA_TYPE pcm = Pattern(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx);
    ASSERT_EQ(S_OK, control->AddAcceptedType(&pcm));
    EXPECT_HRESULT_SUCCEEDED(ConnectParserDirectly());
    EXPECT_EQ(E_POINTER, control->AddAcceptedType(nullptr));
}

TEST_F(TestRenderer, AddsAcceptedTypesAtSlotThree)
{
    // The library calls the interface by position: slot 3 after the IUnknown methods.
    using AddType = HRESULT(STDMETHODCALLTYPE*)(IDSLibTestRendererControl*, const AM_MEDIA_TYPE*);
    // A COM object begins with the pointer to its method table. Slots 0 to 2 are QueryInterface,
    // AddRef and Release, and the object itself is passed as the first argument.
    AddType slot3 = (*reinterpret_cast<AddType**>(control.Get()))[3];
    const AM_MEDIA_TYPE video = Pattern(MEDIATYPE_Video, GUID_NULL, GUID_NULL);
    ASSERT_EQ(S_OK, slot3(control.Get(), &video));
    // Proves that the slot really added the type, since with an empty list this connection
    // succeeds.
    EXPECT_HRESULT_FAILED(ConnectParserDirectly());
}
