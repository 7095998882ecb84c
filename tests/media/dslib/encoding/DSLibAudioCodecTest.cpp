/*
 * Tests a codec selector that lists three built-in audio encoders, then the compressors registered
 * in the system, and puts the selected one into a DirectShow graph. Scoped helpers supply the
 * filters: ScopedClassObject provides objects for a class ID and ScopedCompressorEntry adds an
 * entry to the compressor category, both until the end of their scope. Tests that select a codec
 * read the count or the list first, then look at the filter names in the graph, the settings
 * object and the selected index. After a failed selection these must agree that nothing is
 * selected.
 */
#include "FakeAudioEncoders.h"
#include "ScriptedFilter.h"
#include "support/DShowTestGraph.h"

#include "DSLibAudioCodec.h"
#include "DSLibAudioLameMp3Settings.h"
#include "DSLibAudioMpeg1Settings.h"
#include "DSLibGraph.h"
#include "DSLibWaveWriter.h"

#include <mmreg.h>

#include <string>
#include <vector>

namespace {

// {0A7D1E90-3C55-4F0B-8E21-6B9F0C4D2A01} and {0B7D1E90-...}: the test's
// compressors, in the order the category lists them.
const CLSID kCompressorA = {0x0A7D1E90, 0x3C55, 0x4F0B, {0x8E, 0x21, 0x6B, 0x9F, 0x0C, 0x4D, 0x2A, 0x01}};
const CLSID kCompressorB = {0x0B7D1E90, 0x3C55, 0x4F0B, {0x8E, 0x21, 0x6B, 0x9F, 0x0C, 0x4D, 0x2A, 0x01}};
const CLSID kCompressorWithoutOutput = {0x0C7D1E90, 0x3C55, 0x4F0B, {0x8E, 0x21, 0x6B, 0x9F, 0x0C, 0x4D, 0x2A, 0x01}};

// A compressor whose output offers two wave formats and a video type.
ComPtr<IBaseFilter> MakeCompressor()
{
    // A borrowed pointer for adding pins; result holds the reference that keeps the filter alive.
    CScriptedFilter* filter = nullptr;
    ComPtr<IBaseFilter> result = MakeScriptedFilter(&filter);
    filter->AddInputPin();
    // The video type sits between the two wave formats, so positions on the pin and in the format
    // list differ: 22050 Hz is the third type but the second format.
    filter->AddOutputPin({MakeWaveType(WAVE_FORMAT_ADPCM, 1, 8000), MakeType(MEDIATYPE_Video, MEDIASUBTYPE_RGB24),
                          MakeWaveType(WAVE_FORMAT_ADPCM, 2, 22050)});
    return result;
}

std::vector<DSLibAudioCodecInfo> CodecsOf(IDSLibAudioCodecSelector* selector)
{
    LONG count = 0;
    EXPECT_EQ(S_OK, selector->GetCodecCount(&count));
    // Sized before the loop, because GetCodecInfo fills records that the caller owns.
    std::vector<DSLibAudioCodecInfo> codecs(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i)
        EXPECT_EQ(S_OK, selector->GetCodecInfo(i, &codecs[static_cast<size_t>(i)]));
    return codecs;
}

LONG IndexOf(const std::vector<DSLibAudioCodecInfo>& codecs, const std::wstring& name)
{
    // Returns the first exact match. The -1 for a missing name is also what SelectCodec takes for
    // no codec, so check the result before selecting with it.
    for (size_t i = 0; i < codecs.size(); ++i)
        if (name == codecs[i].name)
            return static_cast<LONG>(i);
    return -1;
}

std::vector<DWORD> RatesOf(IDSLibAudioFormatSelector* selector)
{
    LONG count = 0;
    EXPECT_EQ(S_OK, selector->GetFormatCount(&count));
    std::vector<DWORD> rates;
    // Reads the formats in list order and keeps just the sample rate, which is enough to tell the
    // test formats apart.
    for (LONG i = 0; i < count; ++i) {
        WAVEFORMATEX format = {};
        EXPECT_EQ(S_OK, selector->GetFormat(i, &format));
        rates.push_back(format.nSamplesPerSec);
    }
    return rates;
}

class DSLibAudioCodecTest : public testing::Test
{
protected:
    // The order of these members matters: the constructor of codec gets the addresses of created
    // and graph, so both must exist before it, and codec is destroyed before the graph it works
    // on. created starts as a failure, so a constructor that reports nothing is noticed.
    CDSLibGraph graph;
    HRESULT created = E_UNEXPECTED;
    CDSLibAudioCodec codec{&created, &graph};
};

// The two built-in encoders that have settings, created through COM.
ComPtr<IBaseFilter> MakeLame()
{
    return ComPtr<IBaseFilter>(new CFakeLameEncoder);
}

ComPtr<IBaseFilter> MakeMpeg()
{
    return ComPtr<IBaseFilter>(new CFakeMpegAudioEncoder);
}

}  // namespace

TEST_F(DSLibAudioCodecTest, ListsTheBuiltInEncodersBeforeTheSystemsCompressors)
{
    ASSERT_EQ(S_OK, created);
    ScopedClassObject factoryA(kCompressorA, MakeCompressor);
    ScopedCompressorEntry entryA(kCompressorA, L"Bravik Test Compressor A", L"Packs audio");
    // B has no class object, and yet it is listed: building the list does not depend on being able
    // to create the filter.
    ScopedCompressorEntry entryB(kCompressorB, L"Bravik Test Compressor B", L"");

    const std::vector<DSLibAudioCodecInfo> codecs = CodecsOf(&codec);
    // Three built-in encoders and two test entries; a system may have more compressors, so the
    // count is a lower bound.
    ASSERT_GE(codecs.size(), 5u);
    const wchar_t* builtIn[] = {L"PW AMR Encoder", L"Lame Mp3 Encoder", L"MPEG1 Audio Encoder"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(builtIn[i], codecs[i].name);
        EXPECT_EQ(DSLIB_CODEC_BUILT_IN, codecs[i].kind);
        EXPECT_STREQ(L"", codecs[i].description);
        EXPECT_EQ(-1, codecs[i].index);
    }
    // The AMR encoder's class, not the AMR decoder's ({BCEB672C-...}).
    const CLSID amrEncoder = {0xBCEB276C, 0x1F69, 0x4DBF, {0xBC, 0xBF, 0x19, 0x40, 0xA3, 0x5E, 0x86, 0x29}};
    EXPECT_EQ(amrEncoder, codecs[0].clsid);
    EXPECT_EQ(CLSID_LameMp3Encoder, codecs[1].clsid);
    EXPECT_EQ(CLSID_MpegAudioEncoder, codecs[2].clsid);

    const LONG a = IndexOf(codecs, L"Bravik Test Compressor A");
    const LONG b = IndexOf(codecs, L"Bravik Test Compressor B");
    ASSERT_GE(a, 3);
    ASSERT_EQ(a + 1, b);
    EXPECT_EQ(DSLIB_CODEC_SYSTEM, codecs[a].kind);
    // A system entry leaves the class ID empty, whereas the built-in ones carry theirs.
    EXPECT_EQ(GUID_NULL, codecs[a].clsid);
    EXPECT_STREQ(L"Packs audio", codecs[a].description);
    // B directly follows A, so a text buffer that was not reset between entries would show A's
    // description here.
    EXPECT_STREQ(L"", codecs[b].description) << "not the description of the compressor before it";
    EXPECT_EQ(S_OK, codec.RefreshCodecList());
}

TEST_F(DSLibAudioCodecTest, CutsLongCompressorNamesAndDescriptions)
{
    // The prefix has 12 characters, which makes 312 in all. Name and description are each cut to
    // 255, leaving room for a terminator in 256.
    const std::wstring longName = L"Bravik Test " + std::wstring(300, L'n');
    ScopedCompressorEntry entry(kCompressorA, longName, std::wstring(400, L'd'));
    const std::vector<DSLibAudioCodecInfo> codecs = CodecsOf(&codec);
    const LONG index = IndexOf(codecs, longName.substr(0, 255));
    ASSERT_GE(index, 3);
    EXPECT_EQ(std::wstring(255, L'd'), codecs[index].description);
}

TEST_F(DSLibAudioCodecTest, InsertsOneEncoderAtATimeWithItsSettings)
{
    ScopedClassObject lame(CLSID_LameMp3Encoder, MakeLame);
    ScopedClassObject mpeg(CLSID_MpegAudioEncoder, MakeMpeg);
    LONG count = 0;
    ASSERT_EQ(S_OK, codec.GetCodecCount(&count));
    // Borrowed from the graph for looking at its filters; the selector does the inserting and
    // removing.
    IFilterGraph* filters = graph.GraphBuilder();

    ASSERT_EQ(S_OK, codec.SelectCodec(1));
    // Comparing the whole list also shows that no other filter is in the graph.
    EXPECT_EQ(std::vector<std::wstring>{L"Lame Mp3 Encoder"}, testsupport::FilterNames(filters));
    EXPECT_NE(nullptr, dynamic_cast<CDSLibAudioLameMp3Settings*>(codec.Settings()));
    // 200 is not an MP3 bitrate. The settings go up to the next one, 224, although 192 is nearer.
    EXPECT_EQ(S_OK, codec.Settings()->ApplyParams({200, 44100, 2}));
    DSLibAudioParams params;
    EXPECT_EQ(S_OK, codec.Settings()->GetParams(&params));
    EXPECT_EQ(224, params.bitrate) << "the settings reach the inserted filter";

    // The filter comes from the module beside the program when there is one,
    // else from the class registered here: the same filter stays.
    ComPtr<IBaseFilter> inserted, kept;
    ASSERT_EQ(S_OK, filters->FindFilterByName(L"Lame Mp3 Encoder", inserted.Put()));
    EXPECT_EQ(S_OK, codec.SelectCodec(1));
    ASSERT_EQ(S_OK, filters->FindFilterByName(L"Lame Mp3 Encoder", kept.Put()));
    EXPECT_EQ(inserted.Get(), kept.Get()) << "selecting the selected index changes nothing";

    ASSERT_EQ(S_OK, codec.SelectCodec(2));
    // The LAME filter is gone without a separate call: selecting another index removes the encoder
    // inserted before it.
    EXPECT_EQ(std::vector<std::wstring>{L"MPEG1 Audio Encoder"}, testsupport::FilterNames(filters));
    EXPECT_NE(nullptr, dynamic_cast<CDSLibAudioMpeg1Settings*>(codec.Settings()));
    LONG selected = -5;
    EXPECT_EQ(S_OK, codec.GetSelectedCodec(&selected));
    EXPECT_EQ(2, selected);

    // -1 deselects: the filter leaves the graph and the settings object goes with it.
    EXPECT_EQ(S_OK, codec.SelectCodec(-1));
    EXPECT_TRUE(testsupport::FilterNames(filters).empty());
    EXPECT_EQ(nullptr, codec.Settings());
    EXPECT_EQ(S_OK, codec.GetSelectedCodec(&selected));
    EXPECT_EQ(-1, selected);

    // The count is one past the last index.
    EXPECT_EQ(E_INVALIDARG, codec.SelectCodec(count));
    EXPECT_EQ(E_POINTER, codec.GetSelectedCodec(nullptr));
}

TEST_F(DSLibAudioCodecTest, AMissingEncoderModuleLeavesNoEncoder)
{
    ScopedClassObject lame(CLSID_LameMp3Encoder, MakeLame);
    LONG count = 0;
    ASSERT_EQ(S_OK, codec.GetCodecCount(&count));
    ASSERT_EQ(S_OK, codec.SelectCodec(1));

    // Neither the module of the MPEG-1 audio encoder nor its class exists.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, codec.SelectCodec(2));
    // The failed selection does not bring back the LAME encoder selected before it. Graph,
    // settings and index all end up empty, so a caller has to select again.
    EXPECT_TRUE(testsupport::FilterNames(graph.GraphBuilder()).empty());
    EXPECT_EQ(nullptr, codec.Settings());
    LONG selected = 0;
    codec.GetSelectedCodec(&selected);
    EXPECT_EQ(-1, selected);
}

TEST_F(DSLibAudioCodecTest, InsertsASystemCompressorAndListsItsOutputFormats)
{
    ScopedClassObject factory(kCompressorA, MakeCompressor);
    ScopedCompressorEntry entry(kCompressorA, L"Bravik Test Compressor A", L"");
    const LONG index = IndexOf(CodecsOf(&codec), L"Bravik Test Compressor A");
    ASSERT_GE(index, 3);

    ASSERT_EQ(S_OK, codec.SelectCodec(index));
    EXPECT_EQ(std::vector<std::wstring>{L"Bravik Test Compressor A"}, testsupport::FilterNames(graph.GraphBuilder()));
    // Settings objects exist for encoders the library knows; this system compressor gets none.
    EXPECT_EQ(nullptr, codec.Settings());

    ComPtr<IDSLibAudioFormatSelector> formats;
    // Asked for after the compressor is in the graph, because the formats come from its output
    // pin.
    ASSERT_EQ(S_OK, codec.NonDelegatingQueryInterface(IID_IDSLibAudioFormatSelector, formats.PutVoid()));
    LONG selected = -1;
    EXPECT_EQ(S_OK, formats->GetSelectedFormat(&selected));
    // The first format is selected by default, without a call to choose it.
    EXPECT_EQ(0, selected);
    // Calling it again must rebuild the list and not append to it: the rates below are still two,
    // with the video type left out.
    EXPECT_EQ(S_FALSE, formats->RefreshFormatList()) << "the end of the enumeration";
    EXPECT_EQ((std::vector<DWORD>{8000, 22050}), RatesOf(formats.Get()));
}

TEST_F(DSLibAudioCodecTest, ACompressorThatCannotBeInsertedLeavesTheGraphAsItWas)
{
    // The filter can be created but has no pins, so insertion gets as far as looking for an output
    // pin.
    ScopedClassObject factory(kCompressorWithoutOutput, [] { return MakeScriptedFilter(nullptr); });
    ScopedCompressorEntry withoutOutput(kCompressorWithoutOutput, L"Bravik Test Compressor C", L"");
    std::vector<DSLibAudioCodecInfo> codecs;
    LONG gone = -1;
    {
        // The entry lives just for this block. The selector reads its list while B is registered,
        // so the index outlives the compressor it stands for.
        ScopedCompressorEntry entry(kCompressorB, L"Bravik Test Compressor B", L"");
        codecs = CodecsOf(&codec);
        gone = IndexOf(codecs, L"Bravik Test Compressor B");
    }
    ASSERT_GE(gone, 3);
    // The index is still within the list, hence E_FAIL and not E_INVALIDARG: selecting goes back
    // to the category and no longer finds the entry.
    EXPECT_EQ(E_FAIL, codec.SelectCodec(gone)) << "no longer in the category";

    const LONG index = IndexOf(codecs, L"Bravik Test Compressor C");
    ASSERT_GE(index, 3);
    EXPECT_EQ(E_FAIL, codec.SelectCodec(index)) << "no output pin";
    // One creation proves that the failure came after the filter existed, so the empty graph below
    // means that it was not left behind.
    EXPECT_EQ(1, factory.created);
    EXPECT_TRUE(testsupport::FilterNames(graph.GraphBuilder()).empty());
    LONG selected = 0;
    codec.GetSelectedCodec(&selected);
    EXPECT_EQ(-1, selected);
}

TEST_F(DSLibAudioCodecTest, RefusesIndexesOutsideTheList)
{
    LONG count = 0;
    ASSERT_EQ(S_OK, codec.GetCodecCount(&count));
    DSLibAudioCodecInfo info;
    // The count itself is the first index past the end, and the negative values must not pass as
    // -1 does in SelectCodec.
    for (LONG index : {count, -1L, LONG_MIN})
        EXPECT_EQ(E_INVALIDARG, codec.GetCodecInfo(index, &info)) << index;
    EXPECT_EQ(E_POINTER, codec.GetCodecInfo(0, nullptr));
    EXPECT_EQ(E_POINTER, codec.GetCodecCount(nullptr));
    EXPECT_EQ(E_INVALIDARG, codec.SelectCodec(count));
    EXPECT_EQ(E_FAIL, codec.Reserved6(0, 0, 0));
    EXPECT_EQ(E_FAIL, codec.Reserved7(0, 0, 0));
}

TEST_F(DSLibAudioCodecTest, HandsOutItsSelectorsOnly)
{
    // Starts non-null, so the null checked after a refused query must have been written by a
    // query.
    void* out = &out;
    EXPECT_EQ(E_POINTER, codec.NonDelegatingQueryInterface(IID_IDSLibAudioCodecSelector, nullptr));
    EXPECT_EQ(S_OK, codec.NonDelegatingQueryInterface(IID_IDSLibAudioCodecSelector, &out));
    // The cast yields the address of the interface within the object, which may differ from that
    // of the object itself.
    EXPECT_EQ(static_cast<IDSLibAudioCodecSelector*>(&codec), out);
    // Balances the reference that a successful query hands out.
    static_cast<IUnknown*>(out)->Release();
    // This request is passed on to the encoder's output pin. Without a selected codec there is
    // none, which gives E_POINTER.
    EXPECT_EQ(E_POINTER, codec.NonDelegatingQueryInterface(IID_DSLibAudioStreamConfigRequest, &out)) << "no pin yet";
    EXPECT_EQ(E_NOTIMPL, codec.NonDelegatingQueryInterface(IID_IBaseFilter, &out));
    EXPECT_EQ(nullptr, out);

    ScopedClassObject factory(kCompressorA, MakeCompressor);
    ScopedCompressorEntry entry(kCompressorA, L"Bravik Test Compressor A", L"");
    ASSERT_EQ(S_OK, codec.SelectCodec(IndexOf(CodecsOf(&codec), L"Bravik Test Compressor A")));
    // The same request as before, but now the pin's own answer comes back.
    EXPECT_EQ(E_NOINTERFACE, codec.NonDelegatingQueryInterface(IID_DSLibAudioStreamConfigRequest, &out))
        << "asked of the pin, which has no stream configuration";
}

TEST_F(DSLibAudioCodecTest, WithoutSystemCompressorsListsTheBuiltInEncodersOnly)
{
    // Wine's audio-compressor category is empty until a test adds entries.
    LONG count = 0;
    ASSERT_EQ(S_OK, codec.GetCodecCount(&count));
    EXPECT_EQ(3, count);
    // The three built-in encoders are listed all the same, so S_FALSE says that no system
    // compressor was found, not that the list is empty.
    EXPECT_EQ(S_FALSE, codec.RefreshCodecList());
    EXPECT_EQ(3u, CodecsOf(&codec).size());
}
