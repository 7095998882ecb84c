/*
 * Exercises CDSLibBaseFileSource by itself, with fakes in place of what a graph builder would
 * supply. FakeMediaContent plays the tags of a source filter, and ScriptedSource lets a test hand
 * over that content and publish pins. From there the tests follow three paths through the base
 * class: texts into the summary's tags, a path into a media kind, and published pins into stream
 * records.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibBaseFileSource.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "ScriptedFilter.h"

#include <mmreg.h>

#include <map>
#include <iterator>
#include <string>

using testsupport::TempFolder;

namespace {

// Media content whose texts a test sets by getter.
class FakeMediaContent : public IAMMediaContent
{
public:
    std::map<int, std::wstring> texts;

    // One pointer can answer all three ids because the class has a single base interface. The
    // reference added here belongs to the caller.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_DSLibAMMediaContentSystem)
            return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    // Counts without ever deleting, because the object lives on the stack of the test.
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_AuthorName(BSTR* text) override { return Text(0, text); }
    HRESULT STDMETHODCALLTYPE get_Title(BSTR* text) override { return Text(1, text); }
    HRESULT STDMETHODCALLTYPE get_Rating(BSTR* text) override { return Text(2, text); }
    HRESULT STDMETHODCALLTYPE get_Description(BSTR* text) override { return Text(3, text); }
    HRESULT STDMETHODCALLTYPE get_Copyright(BSTR* text) override { return Text(4, text); }
    HRESULT STDMETHODCALLTYPE get_BaseURL(BSTR* text) override { return Text(5, text); }
    HRESULT STDMETHODCALLTYPE get_LogoURL(BSTR* text) override { return Text(6, text); }
    HRESULT STDMETHODCALLTYPE get_LogoIconURL(BSTR* text) override { return Text(7, text); }
    HRESULT STDMETHODCALLTYPE get_WatermarkURL(BSTR* text) override { return Text(8, text); }
    HRESULT STDMETHODCALLTYPE get_MoreInfoURL(BSTR* text) override { return Text(9, text); }
    HRESULT STDMETHODCALLTYPE get_MoreInfoBannerImage(BSTR* text) override { return Text(10, text); }
    HRESULT STDMETHODCALLTYPE get_MoreInfoBannerURL(BSTR* text) override { return Text(11, text); }
    HRESULT STDMETHODCALLTYPE get_MoreInfoText(BSTR* text) override { return Text(12, text); }

private:
    // Allocates a new BSTR for each successful call, and the caller has to free it.
    HRESULT Text(int getter, BSTR* text)
    {
        const auto found = texts.find(getter);
        if (found == texts.end())
            return E_FAIL;
        *text = SysAllocString(found->second.c_str());
        return S_OK;
    }

    // Starts at 1 for the reference that the test itself stands for.
    ULONG m_references = 1;
};

// A source whose media content and pins a test gives it, as a subclass's graph builder would.
class ScriptedSource : public CDSLibBaseFileSource
{
public:
    using CDSLibBaseFileSource::CDSLibBaseFileSource;

    void SetMediaContent(IAMMediaContent* content) { m_mediaContent = content; }
    void Publish(IPin* pin)
    {
        CDSLibCnPin entry;
        // Gives the entry a reference of its own, since the caller's ComPtr releases its reference
        // at the end of each loop turn.
        pin->AddRef();
        entry.Attach(pin, -1);
        AddPin(entry);
    }
};

std::wstring Wide(LPCSTR text)
{
    WCHAR buffer[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

}  // namespace

TEST(BaseFileSource, ReadTagsCutsTheTextsOfTheSourceFilter)
{
    CDSLibGraph graph;
    ScriptedSource source(&graph);
    // With no media content set, both reading the tags and a single getter answer E_NOTIMPL.
    EXPECT_EQ(E_NOTIMPL, source.ReadTags()) << "no source filter tags";
    BSTR text = nullptr;
    EXPECT_EQ(E_NOTIMPL, source.get_Title(&text));

    FakeMediaContent content;
    // The title has 40 letters so that it overflows its field in the summary; 29 of them are
    // expected back. The other texts are short enough to arrive whole.
    content.texts = {{0, L"Artist"}, {1, std::wstring(40, L'T')}, {3, L"A comment"}, {4, L"(c) Someone"}};
    source.SetMediaContent(&content);
    ASSERT_EQ(S_OK, source.ReadTags());
    DSLibMediaSummary summary;
    ASSERT_EQ(S_OK, source.GetSummary(&summary));
    EXPECT_STREQ(std::string(29, 'T').c_str(), summary.tags.title);
    EXPECT_STREQ("Artist", summary.tags.artist);
    EXPECT_STREQ("A comment", summary.tags.comment);
    // The media content interface has no getter for album, track or genre, so these keep their
    // "unknown" values: an empty text and -1.
    EXPECT_STREQ("", summary.tags.album);
    EXPECT_EQ(-1, summary.tags.track);
    EXPECT_EQ(-1, summary.tags.genreId);

    // Both the dispatch interface and the plain one forward every getter.
    IDSLibAMMediaContent* plain = &source;
    ASSERT_EQ(S_OK, plain->get_Copyright(&text));
    EXPECT_STREQ(L"(c) Someone", text);
    SysFreeString(text);
    EXPECT_EQ(E_FAIL, source.get_MoreInfoText(&text)) << "the filter's own failure";
    // Starts at 7 so that the expected 0 must have been written by the call.
    UINT count = 7;
    EXPECT_EQ(S_OK, source.GetTypeInfoCount(&count));
    EXPECT_EQ(0u, count);
    // The content was declared after the source and so is destroyed first. The source must let go
    // of it here, or its destructor would meet a dead object.
    source.SetMediaContent(nullptr);
}

TEST(BaseFileSource, OpenKeepsTheWholePathAndTellsANullKind)
{
    TempFolder folder;
    // A folder without disc files: classified, but of no kind.
    CString name = folder / "empty";
    // Pads the path to 200 characters, long enough to reveal a shortened copy in GetPath() and
    // still short enough for CreateDirectoryA.
    while (name.GetLength() < 200)
        name += "x";
    ASSERT_TRUE(CreateDirectoryA(name, nullptr));

    CDSLibGraph graph;
    ScriptedSource source(&graph);
    const std::wstring path = Wide(name);
    // S_FALSE is a success code: the folder was classified, but no kind fits. That is why the
    // summary below is filled in and yet carries GUID_NULL.
    EXPECT_EQ(S_FALSE, source.Open(path.c_str(), 0));
    EXPECT_EQ(path, source.GetPath());
    DSLibMediaSummary summary;
    ASSERT_EQ(S_OK, source.GetSummary(&summary));
    EXPECT_EQ(720u, summary.size);
    EXPECT_EQ(GUID_NULL, summary.kind);
    EXPECT_FALSE(source.IsBuilt());

    // The file does not exist, so classification itself fails, unlike the folder above. The
    // summary can still be fetched with S_OK.
    EXPECT_TRUE(FAILED(source.Open(Wide(folder / "missing.mpg").c_str(), 0)));
    ASSERT_EQ(S_OK, source.GetSummary(&summary));
    EXPECT_EQ(720u, summary.size) << "only the size after a failed classification";
}

TEST(BaseFileSource, StreamRecordsFromThePublishedPins)
{
    // The fields agree with one another: one channel of 16 bits makes a block of 2 bytes, and 8000
    // blocks a second make 16000 bytes.
    WAVEFORMATEX wave = {};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = 1;
    wave.nSamplesPerSec = 8000;
    wave.nAvgBytesPerSec = 16000;
    wave.nBlockAlign = 2;
    wave.wBitsPerSample = 16;
    // An id made up for this test, so that no name can be found for it. The second pin carries it
    // and shows up as "Unknown GUID Name" in the description.
    const GUID unknownFormat = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> splitter = MakeScriptedFilter(&scripted);
    scripted->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wave, sizeof(wave))});
    scripted->AddOutputPin({MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, unknownFormat, &wave, sizeof(wave))});

    CDSLibGraph graph;
    ScriptedSource source(&graph);
    // The pins are published in the splitter's order, so stream 0 has the wave format and stream 1
    // the unknown one.
    for (int index = 0; index < 2; ++index) {
        ComPtr<IPin> pin;
        ASSERT_EQ(S_OK, DSLibGetOutputPin(splitter.Get(), index, pin.Put())) << index;
        source.Publish(pin.Get());
    }
    LONG audio = 0, video = 0;
    ASSERT_EQ(S_OK, source.GetAudioStreamCount(&audio));
    ASSERT_EQ(S_OK, source.GetVideoStreamCount(&video));
    EXPECT_EQ(2, audio);
    EXPECT_EQ(0, video);

    DSLibAudioStreamInfo record;
    ASSERT_EQ(S_OK, source.GetAudioStreamDetails(1, &record));
    EXPECT_EQ(552u, record.size);
    EXPECT_STREQ("Audio stream[1] Subtype[MEDIASUBTYPE_PCM] Format type[Unknown GUID Name] ", record.description);
    // The record still holds the description from the call above, so the empty text below shows
    // that this call resets the field.
    ASSERT_EQ(S_OK, source.GetAudioStreamInfo(0, &record));
    EXPECT_EQ(8000u, record.samplesPerSec);
    EXPECT_STREQ("", record.description);
    // There are two streams, so 2 is the first index past the end.
    EXPECT_EQ(E_INVALIDARG, source.GetAudioStreamInfo(2, &record));
    EXPECT_EQ(E_INVALIDARG, source.GetAudioStreamInfo(-1, &record));
    DSLibVideoStreamInfo picture;
    EXPECT_EQ(E_INVALIDARG, source.GetVideoStreamInfo(0, &picture)) << "no video pin";
    EXPECT_EQ(E_POINTER, source.GetAudioStreamInfo(0, nullptr));
    source.ClearPins();
}
