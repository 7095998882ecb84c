/*
 * Runs the audio writer inside real filter graphs and checks the files it leaves on disk, byte by
 * byte and through a probe and a decoder. A test sets the format and the file name, connects a
 * source, runs the graph one or more times and then finishes, discards or abandons the file. Until
 * it is finished the output lives under a \".part\" name, so many checks look at which of the two
 * names exists. Other tests cover refused types and names, tags, and the positions of the
 * interface's methods in its function table.
 */
#include "AudioFileChecks.h"
#include "AudioWriterGraph.h"
#include "TestPushSource.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibGraph.h"
#include "IAudioWriterControl.h"
#include "PcmFormat.h"

#include <mmreg.h>

using testsupport::PinOf;

namespace {

CMediaType StereoPcm()
{
    PcmFormat format;
    format.sampleRate = 44100;
    format.channels = 2;
    format.bitsPerSample = 16;
    return PcmMediaType(format);
}

CMediaType MpegAudioType(REFGUID subtype)
{
    // In field order: tag, channels, sample rate, average bytes per second (16000, which is 128
    // kbit/s), block align, bits per sample and extra size. The extra size of 0 means that no
    // MP3-specific fields follow.
    const WAVEFORMATEX mpeg = {WAVE_FORMAT_MPEGLAYER3, 2, 44100, 16000, 1, 0, 0};
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.subtype = subtype;
    type.SetFormat(FORMAT_WaveFormatEx, &mpeg, sizeof(mpeg));
    return type;
}

// Bytes of a recognisable pattern.
std::string Pattern(size_t size, char seed)
{
    std::string bytes(size, '\0');
    // The values wrap at 256: seed 3 gives 3, 10, 17 and so on. Patterns of different seeds differ
    // at each position, so a lost, repeated or swapped sample shows up in a comparison.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

class AudioWriter : public testing::Test
{
protected:
    // The name the output has while it is being written; finishing moves it to the real name.
    CString PartOf(const CString& path) { return path + ".part"; }

    // The MPEG audio frames of an MP3 file through Wine's splitter into the
    // writer's input, with the tags, finished as an MP3 file.
    void WriteMp3(LPCSTR source, LPCSTR output, const std::vector<std::pair<const char*, const char*>>& tags,
                  int input = 0)
    {
        // A failed ASSERT in here leaves only this helper, and the calling test goes on to its own
        // checks.
        WriterGraph writer;
        // The format has to be set before the connection: it decides which types an input accepts,
        // and the writer refuses to change it once connected.
        ASSERT_EQ(S_OK, writer.control->SetOutputFormat(AUDIO_FILE_TYPE_MP3));
        // The tags come from the control interface, as the converter takes them.
        ComPtr<ITagWriter> tagWriter;
        ASSERT_HRESULT_SUCCEEDED(writer.control.As(IID_ITagWriter, tagWriter));
        // Tags are added in the order given, which matters when a key occurs twice.
        for (const auto& [key, value] : tags)
            ASSERT_EQ(S_OK, tagWriter->AddTag(key, value));
        ASSERT_EQ(S_OK, writer.SetFile(output));

        IGraphBuilder* graph = writer.graph.GraphBuilder();
        ComPtr<IBaseFilter> file = testsupport::AddFileSource(graph, source);
        ComPtr<IBaseFilter> splitter = testsupport::AddSystemFilter(graph, CLSID_MPEG1Splitter, L"Splitter");
        ASSERT_HRESULT_SUCCEEDED(testsupport::ConnectFirstPins(graph, file.Get(), splitter.Get()));
        ASSERT_HRESULT_SUCCEEDED(graph->ConnectDirect(PinOf(splitter.Get(), PINDIR_OUTPUT).Get(),
                                                      PinOf(writer.writer.Get(), PINDIR_INPUT, input).Get(), nullptr));
        // Reaching the end of the stream does not complete the file; FinishFile gives it its final
        // name.
        EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(graph));
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }

    // The fixture is built anew for each test, so no test sees the files of another.
    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(AudioWriter, WritesPcmOfEveryLayoutIntoAPlayableWave)
{
    static const struct
    {
        const char* file;
        const char* sampleRate;
        const char* channels;
        const char* bits;
    } kCases[] = {
        {"writer\\pcm16-stereo-44100.wav", "44100", "2", "16"},
        {"writer\\pcm8-mono-8000.wav", "8000", "1", "8"},
        {"writer\\pcm24-6ch-48000.wav", "48000", "6", "24"},
        {"writer\\pcm32-stereo-96000.wav", "96000", "2", "32"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const CString source = testsupport::BuildMediaPath(c.file);
        const CString output = folder / "out.wav";
        {
            // The inner scope releases the writer and its graph before the output is read back.
            WriterGraph writer;
            ASSERT_EQ(S_OK, writer.SetFile(output));
            ComPtr<IPin> parsed;
            ASSERT_HRESULT_SUCCEEDED(writer.AddWaveSource(source, parsed));
            ASSERT_HRESULT_SUCCEEDED(writer.ConnectToWriter(parsed.Get()));
            EXPECT_EQ(EC_COMPLETE, testsupport::RunToCompletion(writer.graph.GraphBuilder()));
            // The run has ended, yet only the part file may exist until FinishFile.
            EXPECT_FALSE(testsupport::FileExistsAt(output)) << "complete only when finished";
            EXPECT_EQ(S_OK, writer.control->FinishFile());
        }
        EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
        const std::string written = testsupport::ReadFileBytes(output);
        const std::string original = testsupport::ReadFileBytes(source);
        ASSERT_FALSE(original.empty());
        // Only the data chunks are compared, since the chunks around them may differ between two
        // valid WAV files.
        EXPECT_EQ(audiocheck::RiffChunk(original, "data"), audiocheck::RiffChunk(written, "data"));
        // The RIFF size field leaves out the 4-byte id and itself, so a file of 1044 bytes stores
        // 1036.
        EXPECT_EQ(written.size() - 8, audiocheck::RiffSize(written));

        auto probed = audiocheck::Probe(output);
        EXPECT_EQ(c.sampleRate, probed["sample_rate"]);
        EXPECT_EQ(c.channels, probed["channels"]);
        EXPECT_EQ(c.bits, probed["bits_per_sample"]);
        EXPECT_EQ(audiocheck::Probe(source)["duration"], probed["duration"]);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
        // The next case uses the same name, and a file left here would break its check that no
        // output exists before the finish.
        DeleteFileA(output);
    }
}

TEST_F(AudioWriter, CopiesMpegFramesBehindAnId3TagOnEitherInput)
{
    const CString source = testsupport::BuildMediaPath("radio.mp3");
    const std::string frames = testsupport::ReadFileBytes(source);
    ASSERT_FALSE(frames.empty());
    for (int input : {0, 1}) {
        SCOPED_TRACE(input);
        const CString output = folder / "out.mp3";
        // \"title\" and \"TITLE\" are one key in different case, and the later value has to win.
        // \"mood\" is not a standard field and must still come through under its own name.
        WriteMp3(source, output,
                 {{"title", "First"}, {"Artist", "The Band"}, {"TITLE", "Second Song"}, {"mood", "calm"}}, input);
        EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
        const std::string written = testsupport::ReadFileBytes(output);
        ASSERT_GT(written.size(), frames.size());
        EXPECT_EQ(0, written.compare(0, 3, "ID3"));
        // The source's bytes must form the tail of the output unchanged, so all that the writer
        // adds stands in front of them and nothing follows.
        EXPECT_EQ(frames, written.substr(written.size() - frames.size()));

        auto probed = audiocheck::Probe(output);
        EXPECT_EQ("Second Song", probed["TAG:title"]);
        EXPECT_EQ("The Band", probed["TAG:artist"]);
        EXPECT_EQ("calm", probed["TAG:mood"]);
        EXPECT_EQ(audiocheck::Probe(source)["duration"], probed["duration"]);
        EXPECT_TRUE(audiocheck::DecodesCleanly(output));
        DeleteFileA(output);
    }
}

TEST_F(AudioWriter, WritesTagTextsAsLatin1OrUtf16AsTheyNeed)
{
    // Texts in the program's code page: one that ISO-8859-1 holds, one that it does not.
    const char* cafe = "Caf\xE9";
    // Byte 0x80 is the euro sign in Windows-1252 but not in every code page, so the test first
    // checks how this system converts it.
    const char* euro = "5 \x80";
    wchar_t wideEuro[8] = {};
    MultiByteToWideChar(CP_ACP, 0, euro, -1, wideEuro, 8);
    // Index 2 is the character after \"5\" and the space.
    if (wideEuro[2] != 0x20AC)
        GTEST_SKIP() << "the code page has no euro sign at 0x80";

    const CString output = folder / "tags.mp3";
    WriteMp3(testsupport::BuildMediaPath("radio.mp3"), output,
             {{"title", cafe}, {"artist", euro}, {"comment", euro}, {"year", "2024"}, {"album", ""}});
    const std::string written = testsupport::ReadFileBytes(output);
    // A frame's encoding byte follows its 10-byte header.
    const size_t title = written.find("TIT2");
    ASSERT_NE(std::string::npos, title);
    // Encoding 0 stands for ISO-8859-1. The text starts right after this byte, at offset 11.
    EXPECT_EQ('\0', written[title + 10]);
    EXPECT_EQ("Caf\xE9", written.substr(title + 11, 4));
    const size_t artist = written.find("TPE1");
    ASSERT_NE(std::string::npos, artist);
    // Encoding 1, the byte order mark FF FE, then \"5\", a space and U+20AC as little-endian
    // UTF-16: 1 + 2 + 6 = 9 bytes. The length is given because the text contains nulls. The
    // literal is split because \"\\xFE5\" would be read as a single hex escape.
    EXPECT_EQ(std::string("\x01\xFF\xFE"
                          "5\0 \0\xAC\x20",
                          9),
              written.substr(artist + 10, 9));
    EXPECT_EQ(std::string::npos, written.find("TALB")) << "an empty value makes no frame";

    auto probed = audiocheck::Probe(output);
    // The probe reports texts as UTF-8, so both encodings in the file must come out as the same
    // kind of string: E9 becomes C3 A9 and the euro sign becomes E2 82 AC.
    EXPECT_EQ("Caf\xC3\xA9", probed["TAG:title"]);
    EXPECT_EQ("5 \xE2\x82\xAC", probed["TAG:artist"]);
    EXPECT_EQ("5 \xE2\x82\xAC", probed["TAG:comment"]);
    EXPECT_EQ("2024", probed["TAG:date"]);
}

TEST_F(AudioWriter, WritesTheTagsOfAWaveIntoItsInfoList)
{
    const CString output = folder / "tagged.wav";
    {
        WriterGraph writer;
        ComPtr<ITagWriter> tags;
        // Here the tag interface is taken from the filter, where WriteMp3 takes it from the
        // control interface; both ways have to work.
        ASSERT_HRESULT_SUCCEEDED(writer.writer.As(IID_ITagWriter, tags));
        ASSERT_EQ(S_OK, tags->AddTag("title", "Odd"));
        ASSERT_EQ(S_OK, tags->AddTag("artist", "Even Band"));
        ASSERT_EQ(S_OK, writer.SetFile(output));
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(PcmMediaType({8000, 1, 8, 0})));
        // An odd data size: the data chunk gets its pad byte.
        EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(1001, 3)}));
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }
    const std::string written = testsupport::ReadFileBytes(output);
    // The chunk size must stay 1001: the pad byte keeps the file length even but does not belong
    // to the data.
    EXPECT_EQ(Pattern(1001, 3), audiocheck::RiffChunk(written, "data"));
    EXPECT_EQ(0u, written.size() % 2);
    EXPECT_EQ(written.size() - 8, audiocheck::RiffSize(written));
    auto probed = audiocheck::Probe(output);
    EXPECT_EQ("Odd", probed["TAG:title"]);
    EXPECT_EQ("Even Band", probed["TAG:artist"]);
    EXPECT_TRUE(audiocheck::DecodesCleanly(output));
}

TEST_F(AudioWriter, EncodesPcmIntoATaggedWmaFile)
{
    const CString output = folder / "tagged.wma";
    {
        WriterGraph writer;
        // Set before the sources are added, since the format decides what the input accepts.
        ASSERT_EQ(S_OK, writer.control->SetOutputFormat(AUDIO_FILE_TYPE_WMA));
        ComPtr<ITagWriter> tags;
        ASSERT_HRESULT_SUCCEEDED(writer.writer.As(IID_ITagWriter, tags));
        ASSERT_EQ(S_OK, tags->AddTag("title", "Odd"));
        ASSERT_EQ(S_OK, tags->AddTag("artist", "Even Band"));
        ASSERT_EQ(S_OK, writer.SetFile(output));
        // 8-bit PCM is not what the encoder takes.
        EXPECT_HRESULT_FAILED(writer.AddPushSource(PcmMediaType({44100, 2, 8, 0})));
        // The refused source stays in the graph unconnected. This call makes a second one, and
        // source now points to it.
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
        // Half a second of sound in two samples.
        EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(44100, 5), Pattern(44100, 9)}));
        EXPECT_EQ(S_OK, writer.control->FinishFile());
    }
    auto probed = audiocheck::Probe(output);
    EXPECT_EQ("wmav2", probed["codec_name"]);
    EXPECT_EQ("44100", probed["sample_rate"]);
    EXPECT_EQ("2", probed["channels"]);
    EXPECT_NEAR(0.5, std::atof(probed["duration"].c_str()), 0.1);
    EXPECT_EQ("Odd", probed["TAG:title"]);
    EXPECT_EQ("Even Band", probed["TAG:artist"]);
    EXPECT_TRUE(audiocheck::DecodesCleanly(output));
}

TEST_F(AudioWriter, ContinuesOneFileOverRunsThatReachTheirEnd)
{
    const CString output = folder / "segments.wav";
    WriterGraph writer;
    ASSERT_EQ(S_OK, writer.SetFile(output));
    ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
    // Naming the file and connecting a source write nothing yet.
    EXPECT_EQ(0, writer.OutputSize());

    EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(4000, 1), Pattern(400, 2)}));
    const LONGLONG afterFirst = writer.OutputSize();
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the head
    // of the data chunk. The samples add 4000 + 400.
    EXPECT_EQ(44 + 4400, afterFirst);
    EXPECT_TRUE(testsupport::FileExistsAt(PartOf(output)));
    EXPECT_FALSE(testsupport::FileExistsAt(output));

    EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(800, 3)}));
    // The second run appends only its 800 bytes; a second header would show here as 44 more.
    EXPECT_EQ(afterFirst + 800, writer.OutputSize());
    EXPECT_EQ(S_OK, writer.control->FinishFile());
    // Finishing again is harmless and answers S_FALSE, as there is no open file left.
    EXPECT_EQ(S_FALSE, writer.control->FinishFile());

    const std::string written = testsupport::ReadFileBytes(output);
    EXPECT_EQ(Pattern(4000, 1) + Pattern(400, 2) + Pattern(800, 3), audiocheck::RiffChunk(written, "data"));
    EXPECT_EQ(written.size() - 8, audiocheck::RiffSize(written));
    EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
    // The size can still be asked after the finish: 44 + 4400 + 800 = 5244 bytes.
    EXPECT_EQ(static_cast<LONGLONG>(written.size()), writer.OutputSize());
}

TEST_F(AudioWriter, CompletesAFileOfWholeRunsWhenItLeavesTheGraphOrTakesANewName)
{
    // The program stops the graph between segments and may never call the
    // finish: leaving the graph or a new name completes the file.
    enum class Ending { LeaveGraph, NewName };
    for (Ending ending : {Ending::LeaveGraph, Ending::NewName}) {
        SCOPED_TRACE(static_cast<int>(ending));
        const CString output = folder / "whole.wav";
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.SetFile(output));
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
        EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(400, 1)}));
        EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(800, 2)}));
        // Two complete runs alone do not finish the file, so what completes it must be the ending
        // chosen below.
        EXPECT_FALSE(testsupport::FileExistsAt(output));
        if (ending == Ending::LeaveGraph)
            EXPECT_HRESULT_SUCCEEDED(writer.graph.StopAndRemoveAll());
        else
            EXPECT_EQ(S_OK, writer.SetFile(folder / "next.wav"));
        // The writer still exists at this point, so the file has to be complete and readable
        // without waiting for its destructor.
        const std::string written = testsupport::ReadFileBytes(output);
        EXPECT_EQ(Pattern(400, 1) + Pattern(800, 2), audiocheck::RiffChunk(written, "data"));
        EXPECT_EQ(written.size() - 8, audiocheck::RiffSize(written));
        EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
        DeleteFileA(output);
    }
}

TEST_F(AudioWriter, DiscardsAFileOfWholeRunsWhenAsked)
{
    // A conversion that fails after whole segments keeps nothing of them;
    // the program asks at slot 5.
    const CString output = folder / "failed.wav";
    WriterGraph writer;
    using Discard = HRESULT(STDMETHODCALLTYPE*)(IAudioWriterControl*);
    // A COM interface pointer leads to a table of function pointers. Calling entry 5 directly,
    // with the object as first argument, checks the position of the method and not just its name.
    const auto discard = reinterpret_cast<Discard>((*reinterpret_cast<void***>(writer.control.Get()))[5]);
    EXPECT_EQ(S_FALSE, discard(writer.control.Get())) << "no file yet";
    ASSERT_EQ(S_OK, writer.SetFile(output));
    ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
    EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(400, 1)}));
    EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(800, 2)}));
    // Makes sure there is something to discard; otherwise the checks below would pass without
    // proving anything.
    ASSERT_TRUE(testsupport::FileExistsAt(PartOf(output)));
    EXPECT_EQ(S_OK, discard(writer.control.Get()));
    EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
    EXPECT_EQ(S_FALSE, discard(writer.control.Get()));
    // After a discard nothing is left to finish, so FinishFile must not bring the file back.
    EXPECT_EQ(S_FALSE, writer.control->FinishFile());
    // Leaving the graph completes a file of whole runs, so this shows that a discarded one stays
    // gone.
    EXPECT_HRESULT_SUCCEEDED(writer.graph.StopAndRemoveAll());
    EXPECT_FALSE(testsupport::FileExistsAt(output));
    EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
}

TEST_F(AudioWriter, LeavesNoFileOfARunStoppedBeforeItsEnd)
{
    // (The graph refuses to remove a filter that does not stop.)
    enum class Ending { Stop, ReleaseGraph };
    for (Ending ending : {Ending::Stop, Ending::ReleaseGraph}) {
        SCOPED_TRACE(static_cast<int>(ending));
        const CString output = folder / "cancelled.wav";
        {
            WriterGraph writer;
            ASSERT_EQ(S_OK, writer.SetFile(output));
            ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
            // A segment that reached its end, then one that does not.
            EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(400, 1)}));
            // A paused graph already takes samples, so the second segment gets data without ever
            // reaching an end of stream.
            ASSERT_HRESULT_SUCCEEDED(writer.graph.MediaControl()->Pause());
            ASSERT_EQ(S_OK, writer.source->Deliver(Pattern(4000, 2)));
            EXPECT_TRUE(testsupport::FileExistsAt(PartOf(output)));
            if (ending == Ending::Stop) {
                EXPECT_HRESULT_SUCCEEDED(writer.graph.MediaControl()->Stop());
                // The stop in mid-segment drops the whole file, including the first segment,
                // although that one had reached its end.
                EXPECT_EQ(S_FALSE, writer.control->FinishFile()) << "nothing left to finish";
            }
        }
        // For ReleaseGraph the scope above ended without a call to Stop, so the release of the
        // graph alone must have cleaned up.
        EXPECT_FALSE(testsupport::FileExistsAt(output));
        EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
    }
}

TEST_F(AudioWriter, ReportsAFileItCannotWrite)
{
    // A name that no file can take fails when it is given.
    for (const char* name : {"no such folder\\out.wav", "bad|name.wav", ""}) {
        SCOPED_TRACE(name);
        WriterGraph writer;
        // The empty name is passed on as it is; joined to the folder it would become a path and
        // test something else.
        const CString output = *name ? folder / name : CString();
        EXPECT_HRESULT_FAILED(writer.SetFile(output));
        EXPECT_FALSE(testsupport::FileExistsAt(PartOf(output)));
    }

    // A folder gone by the start: the graph hears of it and no file is left.
    const CString gone = folder / "gone";
    ASSERT_TRUE(CreateDirectoryA(gone, nullptr));
    const CString lost = gone + "\\out.wav";
    {
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.SetFile(lost));
        // RemoveDirectory works only on an empty folder, so this also proves that SetFile has
        // created no file in it.
        ASSERT_TRUE(RemoveDirectoryA(gone));
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
        LONG_PTR error = 0;
        // The failure comes up during the run, and the event's first parameter carries its
        // HRESULT.
        EXPECT_EQ(EC_ERRORABORT, testsupport::RunToCompletion(writer.graph.GraphBuilder(), 10000, &error));
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), static_cast<HRESULT>(error));
        EXPECT_EQ(S_FALSE, writer.control->FinishFile());
    }
    EXPECT_FALSE(testsupport::FolderExistsAt(gone));

    // A name taken by a folder fails the finish, and the written part goes.
    const CString taken = folder / "taken.wav";
    {
        WriterGraph writer;
        ASSERT_EQ(S_OK, writer.SetFile(taken));
        // The folder is made only after SetFile has accepted the name, so the clash first appears
        // when the part file is to take its final name.
        ASSERT_TRUE(CreateDirectoryA(taken, nullptr));
        ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(StereoPcm()));
        EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(400, 1)}));
        EXPECT_HRESULT_FAILED(writer.control->FinishFile());
    }
    // The failed finish must leave the folder that holds the name untouched.
    EXPECT_TRUE(testsupport::FolderExistsAt(taken));
    EXPECT_FALSE(testsupport::FileExistsAt(PartOf(taken)));
}

TEST_F(AudioWriter, TakesTheTypesOfItsFileTypeOnOneInputAtATime)
{
    static const struct
    {
        GUID format;
        HRESULT result;
    } kFormats[] = {
        {AUDIO_FILE_TYPE_WAV, S_OK}, {AUDIO_FILE_TYPE_MP3, S_OK},         {AUDIO_FILE_TYPE_OGG_VORBIS, S_OK},
        {AUDIO_FILE_TYPE_WMA, S_OK}, {CLSID_PwAudioWriter, E_INVALIDARG},
    };
    WriterGraph writer;
    // With nothing connected the format may be changed any number of times. The last entry is a
    // valid GUID that names no file type.
    for (const auto& f : kFormats)
        EXPECT_EQ(f.result, writer.control->SetOutputFormat(f.format));

    EXPECT_EQ(S_OK, writer.control->SetOutputFormat(AUDIO_FILE_TYPE_MP3));
    // MP3 now: PCM does not connect, MPEG audio does, on one input only.
    GUID mp3Subtype = MEDIASUBTYPE_PCM;
    // Wave format subtypes share one GUID pattern with the format tag in Data1, so replacing the
    // PCM tag gives the MP3 subtype.
    mp3Subtype.Data1 = WAVE_FORMAT_MPEGLAYER3;
    const CMediaType mp3 = MpegAudioType(mp3Subtype);
    EXPECT_HRESULT_FAILED(writer.AddPushSource(StereoPcm()));
    EXPECT_HRESULT_SUCCEEDED(writer.AddPushSource(mp3, 1));
    // Input 0 is free and the type is right; it is refused because input 1 is already connected.
    EXPECT_HRESULT_FAILED(writer.AddPushSource(mp3, 0));
    // The connected type was accepted for MP3, so the format is fixed while the connection lasts.
    EXPECT_EQ(VFW_E_ALREADY_CONNECTED, writer.control->SetOutputFormat(AUDIO_FILE_TYPE_WAV));
}

TEST_F(AudioWriter, AnswersTheProgramsCallsAtTheirSlots)
{
    // The program calls by position: IUnknown takes slots 0 to 2.
    WriterGraph writer;
    // The table of function pointers behind the interface; the casts below restore the signature
    // that belongs to each slot.
    void** control = *reinterpret_cast<void***>(writer.control.Get());
    using SetFormat = HRESULT(STDMETHODCALLTYPE*)(IAudioWriterControl*, GUID);
    using Size = HRESULT(STDMETHODCALLTYPE*)(IAudioWriterControl*, LONGLONG*);
    using Finish = HRESULT(STDMETHODCALLTYPE*)(IAudioWriterControl*);
    // The GUID is passed by value, so the signature matters as much as the slot. GUID_NULL names
    // no file type.
    EXPECT_EQ(E_INVALIDARG, reinterpret_cast<SetFormat>(control[3])(writer.control.Get(), GUID_NULL));
    EXPECT_EQ(S_OK, reinterpret_cast<SetFormat>(control[3])(writer.control.Get(), AUDIO_FILE_TYPE_MP3));

    const CString output = folder / "slots.mp3";
    ASSERT_EQ(S_OK, writer.SetFile(output));
    ComPtr<ITagWriter> tags;
    ASSERT_HRESULT_SUCCEEDED(writer.control.As(IID_ITagWriter, tags));
    using AddTag = HRESULT(STDMETHODCALLTYPE*)(ITagWriter*, LPCSTR, LPCSTR);
    EXPECT_EQ(S_OK, reinterpret_cast<AddTag>((*reinterpret_cast<void***>(tags.Get()))[3])(tags.Get(), "title", "T"));

    ASSERT_HRESULT_SUCCEEDED(writer.AddPushSource(MpegAudioType(MEDIASUBTYPE_MPEG1AudioPayload)));
    EXPECT_EQ(EC_COMPLETE, writer.RunPushed({Pattern(417, 5)}));
    LONGLONG size = 0;
    // Asked before the finish, yet compared with the finished file below: the finish of an MP3
    // must not change its size.
    EXPECT_EQ(S_OK, reinterpret_cast<Size>(control[6])(writer.control.Get(), &size));
    EXPECT_EQ(S_OK, reinterpret_cast<Finish>(control[7])(writer.control.Get()));
    const std::string written = testsupport::ReadFileBytes(output);
    EXPECT_EQ(static_cast<LONGLONG>(written.size()), size);
    // The 417 bytes pushed in must end the file, with the ID3 tag in front of them.
    EXPECT_EQ(Pattern(417, 5), written.substr(written.size() - 417));
    EXPECT_EQ(0, written.compare(0, 3, "ID3"));
}
