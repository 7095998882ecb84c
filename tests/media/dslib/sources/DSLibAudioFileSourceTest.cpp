/*
 * Opens test audio files through CDSLibAudioFileSource and checks the filters, the stream record
 * and the decoded sound that come out. The fixture hands its graph to the source, so a test drives
 * the source and then reads the outcome from two sides: the filter names in the graph and the
 * records that the source fills. Tests that damage, invent or delete a file work in a temporary
 * folder, where a successful delete shows that no filter still holds the file open. The Ogg test
 * also needs a registry entry, which has to exist before the file is opened.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibAudioFileSource.h"
#include "DSLibGraph.h"
#include "GatedSink.h"

#include <mmreg.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using testsupport::BuildMediaPath;
using testsupport::FilterNames;
using testsupport::TempFolder;
using Names = std::vector<std::wstring>;

namespace {

// Milliseconds that RunToCompletion may take. The clips last about two seconds, so 20000 leaves a
// slow machine ample room.
constexpr DWORD kLimitMs = 20000;

std::wstring Wide(LPCSTR text)
{
    // There is room for 520 characters, terminator included. The length -1 passed below converts
    // the terminating null too, so the buffer can be returned as a C string.
    WCHAR buffer[MAX_PATH * 2] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, std::size(buffer));
    return buffer;
}

CString AudioFile(LPCSTR name)
{
    return BuildMediaPath(CString("audio\\") + name);
}

// A copy of a test file in the folder, so that the test may delete it.
CString CopyInto(const TempFolder& folder, LPCSTR name)
{
    const CString copy = folder / name;
    CopyFileA(AudioFile(name), copy, FALSE);
    return copy;
}

// The getter comes as a pointer to member, so one helper serves all the text getters. A null BSTR
// becomes "<null>", which keeps it apart from an empty text in a comparison. The text is freed
// here because the caller of a getter owns it.
std::wstring Text(IAMMediaContent* content, HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*),
                  HRESULT expected = S_OK)
{
    BSTR text = nullptr;
    EXPECT_EQ(expected, (content->*getter)(&text));
    std::wstring value = text ? text : L"<null>";
    SysFreeString(text);
    return value;
}

// Teaches the system's file reader the Ogg kind for as long as it lives:
// Wine's reader knows no Ogg signature of its own.
class OggKindRegistration
{
public:
    OggKindRegistration()
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        // The fields are offset, byte count, mask and value. The empty mask means that all four
        // bytes must match.
        const WCHAR signature[] = L"0,4,,4F676753";  // "OggS" at offset 0
        const WCHAR reader[] = L"{E436EBB5-524F-11CE-9F53-0020AF0BA770}";
        // The size counts bytes and includes the terminating null, as REG_SZ data requires; sizeof
        // on the array gives just that.
        RegSetValueExW(key, L"0", 0, REG_SZ, reinterpret_cast<const BYTE*>(signature), sizeof(signature));
        RegSetValueExW(key, L"Source Filter", 0, REG_SZ, reinterpret_cast<const BYTE*>(reader), sizeof(reader));
        RegCloseKey(key);
    }
    // The key takes both values with it. RegDeleteKeyW refuses a key that has subkeys, so add none
    // under it.
    ~OggKindRegistration() { RegDeleteKeyW(HKEY_CLASSES_ROOT, kKey); }
    // A copy would delete the key in its own destructor while the first object still relies on it.
    OggKindRegistration(const OggKindRegistration&) = delete;
    OggKindRegistration& operator=(const OggKindRegistration&) = delete;

private:
    static constexpr LPCWSTR kKey =
        L"Media Type\\{E436EB83-524F-11CE-9F53-0020AF0BA770}\\{D2855FA9-61A7-4DB0-B979-71F297C17A04}";
};

class AudioFileSource : public testing::Test
{
protected:
    IFilterGraph2* Graph() { return graph.FilterGraph2(); }
    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. If
    // the call fails, the caller gets whatever is left of the zeroed record.
    DSLibAudioStreamInfo Record()
    {
        DSLibAudioStreamInfo record = {};
        EXPECT_EQ(S_OK, source->GetAudioStreamInfo(0, &record));
        return record;
    }

    // Declared before the source, which keeps a pointer to it: members are destroyed in reverse
    // order, so the source goes first.
    CDSLibGraph graph;
    // Held by pointer so that a test can destroy the source early and still look at the graph.
    std::unique_ptr<CDSLibAudioFileSource> source = std::make_unique<CDSLibAudioFileSource>(&graph);
};

}  // namespace

TEST_F(AudioFileSource, BuildsTheChainOfTheFileKindAndDecodesToPcm)
{
    struct Case
    {
        const char* file;
        Names filters;
        WORD formatTag, channels;
        DWORD samplesPerSec;
        // Wine's wave parser sends nothing of MP3 inside a RIFF file.
        bool delivers;
    } const cases[] = {
        {"pcm.wav", {L"Wave parser", L"Wave reader"}, WAVE_FORMAT_PCM, 1, 8000, true},
        {"layer3.wav", {L"ACM Wrapper", L"Wave parser", L"Wave reader"}, WAVE_FORMAT_MPEGLAYER3, 2, 44100, false},
        {"layer3.mp3", {L"MP3 Decoder", L"Mpeg Splitter", L"Mpeg reader"}, WAVE_FORMAT_MPEGLAYER3, 2, 44100, true},
        {"layer2.mp2", {L"MPeg1/2 Decoder", L"Mpeg Splitter", L"Mpeg reader"}, WAVE_FORMAT_MPEG, 2, 44100, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        // The same source opens one file after the other, so from the second case on this also
        // replaces the chain of the case before.
        ASSERT_EQ(S_OK, source->Open(Wide(AudioFile(test.file)).c_str(), 0));
        EXPECT_EQ(test.filters, FilterNames(Graph()));
        const DSLibAudioStreamInfo record = Record();
        EXPECT_EQ(552u, record.size);
        EXPECT_EQ(test.formatTag, record.formatTag);
        EXPECT_EQ(test.channels, record.channels);
        EXPECT_EQ(test.samplesPerSec, record.samplesPerSec);
        EXPECT_NEAR(2.0, record.durationSeconds, 0.1);

        // The output pin gives PCM that a renderer takes to the end of the file.
        IPin* output = source->OutputPin();
        ASSERT_TRUE(output);
        // The raw pointer is kept to read Bytes() later. It stays valid as long as sinkFilter
        // holds the filter.
        auto* sink = new CGatedSink(true);
        ComPtr<IBaseFilter> sinkFilter(sink);
        ASSERT_EQ(S_OK, Graph()->AddFilter(sinkFilter.Get(), L"Sink"));
        ComPtr<IPin> input = testsupport::PinOf(sinkFilter.Get(), PINDIR_INPUT);
        // ConnectDirect inserts no filter in between, so the output pin itself must offer a type
        // that the sink takes.
        ASSERT_EQ(S_OK, Graph()->ConnectDirect(output, input.Get(), nullptr));
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph.GraphBuilder(), kLimitMs));
        // Rate times channels times 2 bytes per sample times 2 seconds: pcm.wav gives 8000 * 1 * 2
        // * 2 = 32000 bytes, the 44100 Hz stereo files 352800. The check below allows a tenth
        // either way.
        const LONGLONG pcmBytes = LONGLONG{test.samplesPerSec} * test.channels * 2 * 2;
        if (test.delivers) {
            EXPECT_NEAR(static_cast<double>(pcmBytes), static_cast<double>(sink->Bytes()), pcmBytes * 0.1);
        }
        // The sink has to leave before the next case, whose list of filter names has no "Sink" in
        // it.
        ASSERT_EQ(S_OK, Graph()->RemoveFilter(sinkFilter.Get()));
    }
}

TEST_F(AudioFileSource, DescribesOnlyItsOneStream)
{
    ASSERT_EQ(S_OK, source->Open(Wide(AudioFile("pcm.wav")).c_str(), 0));
    DSLibAudioStreamInfo record = {};
    for (LONG index : {1, -1})
        EXPECT_EQ(E_FAIL, source->GetAudioStreamInfo(index, &record));
    EXPECT_EQ(E_POINTER, source->GetAudioStreamInfo(0, nullptr));
    // Starts at -1 so that the expected 0 must have been written by the call.
    LONG count = -1;
    EXPECT_EQ(S_OK, source->GetAudioStreamCount(&count));
    EXPECT_EQ(0, count) << "the output pin is not published";
}

TEST_F(AudioFileSource, AFileOfNoAudioKindFailsAndLeavesNothing)
{
    EXPECT_EQ(E_FAIL, source->Open(Wide(AudioFile("unknown.dat")).c_str(), 0));
    EXPECT_EQ(Names{}, FilterNames(Graph()));
    EXPECT_FALSE(source->OutputPin());
    EXPECT_EQ(E_POINTER, source->Open(nullptr, 0));
}

TEST_F(AudioFileSource, AStreamWithoutAFormatFailsAndFreesTheFile)
{
    // A wave file whose format tag reads 0.
    TempFolder folder;
    const CString path = CopyInto(folder, "pcm.wav");
    std::string bytes = testsupport::ReadFileBytes(path);
    // In a plain wave file the format chunk follows the 12-byte RIFF header. Its id takes bytes 12
    // to 15 and its size 16 to 19, so the format tag is at 20 and 21. The assertion stops the test
    // if the copy is laid out otherwise.
    ASSERT_EQ("fmt ", bytes.substr(12, 4));
    bytes[20] = bytes[21] = 0;
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));

    EXPECT_TRUE(FAILED(source->Open(Wide(path).c_str(), 0)));
    EXPECT_EQ(Names{}, FilterNames(Graph()));
    EXPECT_FALSE(source->OutputPin());
    // Deleting fails while a reader holds the file without delete sharing, so this tells whether
    // the failed Open closed it.
    EXPECT_TRUE(DeleteFileA(path));
}

TEST_F(AudioFileSource, OpeningAgainOrGoingTakesTheChainOutAndClosesTheFile)
{
    TempFolder folder;
    const CString pcm = CopyInto(folder, "pcm.wav");
    const CString compressed = CopyInto(folder, "layer3.wav");
    const CString mp3 = CopyInto(folder, "layer3.mp3");
    ASSERT_EQ(S_OK, source->Open(Wide(pcm).c_str(), 0));
    // Nothing is closed in between: Open itself has to take the PCM chain out before it builds the
    // next one.
    ASSERT_EQ(S_OK, source->Open(Wide(compressed).c_str(), 0));
    EXPECT_EQ((Names{L"ACM Wrapper", L"Wave parser", L"Wave reader"}), FilterNames(Graph()));
    EXPECT_TRUE(DeleteFileA(pcm)) << "the PCM chain let go of its file";
    ASSERT_EQ(S_OK, source->Open(Wide(mp3).c_str(), 0));
    EXPECT_EQ((Names{L"MP3 Decoder", L"Mpeg Splitter", L"Mpeg reader"}), FilterNames(Graph()));
    EXPECT_TRUE(DeleteFileA(compressed));

    // The graph outlives the source here, so the empty list below is the work of the source's
    // destructor.
    source.reset();
    EXPECT_EQ(Names{}, FilterNames(Graph()));
    EXPECT_TRUE(DeleteFileA(mp3));
}

TEST_F(AudioFileSource, AnswersTagsWithItsOwnTextsWhenTheSplitterHasNone)
{
    ASSERT_EQ(S_OK, source->Open(Wide(AudioFile("pcm.wav")).c_str(), 0));
    IAMMediaContent* content = source.get();
    EXPECT_EQ(L"", Text(content, &IAMMediaContent::get_Title));
    EXPECT_EQ(L"", Text(content, &IAMMediaContent::get_MoreInfoText));
    // The null argument shows that this getter answers without writing to its out pointer.
    EXPECT_EQ(E_NOTIMPL, content->get_AuthorName(nullptr));
}

TEST_F(AudioFileSource, AnOggFileBuildsNothingAndSucceedsOnlyWhenItsStreamIsDescribed)
{
    // Must exist before the first Open and last until the final one, since both Ogg files are
    // recognised through it.
    OggKindRegistration ogg;
    TempFolder folder;
    const CString broken = folder / "broken.ogg";
    // The first four bytes match the registered signature, so the file counts as Ogg, but no
    // stream can be read behind them.
    ASSERT_TRUE(testsupport::WriteFileBytes(broken, "OggS but nothing that an Ogg reader could follow."));

    ASSERT_EQ(S_OK, source->Open(Wide(AudioFile("tone.ogg")).c_str(), 0));
    DSLibMediaSummary summary = {};
    ASSERT_EQ(S_OK, source->GetSummary(&summary));
    EXPECT_EQ(0xD2855FA9u, summary.kind.Data1);
    EXPECT_EQ(Names{}, FilterNames(Graph()));
    EXPECT_FALSE(source->OutputPin());
    const DSLibAudioStreamInfo record = Record();
    EXPECT_EQ(2, record.channels);
    EXPECT_EQ(44100u, record.samplesPerSec);
    EXPECT_NEAR(2.0, record.durationSeconds, 0.1);

    EXPECT_TRUE(FAILED(source->Open(Wide(broken).c_str(), 0)));
    // The record can still be read with S_OK after the failed Open. It carries a format tag, and
    // the zero channels show that nothing of tone.ogg is left in it.
    const DSLibAudioStreamInfo nothing = Record();
    EXPECT_EQ(0x674F, nothing.formatTag);
    EXPECT_EQ(0, nothing.channels);
}
