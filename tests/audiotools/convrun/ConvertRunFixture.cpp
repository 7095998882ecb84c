/*
 * Gives each conversion test its NCT objects, its source files and the means to inspect the
 * output. SetUp creates the objects, MakeWave and MakeMp3 write sources into the test's folder,
 * and EntryOf and RequestFor turn them into the input of a run. ProbeAudio and ProbeSeconds ask
 * ffprobe about the results, so the output is judged by a tool other than the converter.
 */
#include "ConvertRunFixture.h"

#include "support/NativeTool.h"
#include "support/WaveFile.h"

#include <KORFileTool.h>

#include <cstdlib>
#include <sstream>

ConvertRunTestApp theApp;

// Records the message first, then hands out the queued answers in order. With none queued it
// returns IDOK, so a test that expects a question has to queue IDYES or IDNO before the run.
int RecordingRunView::ShowMessage(UINT nStringId, UINT nType)
{
    messages.push_back({nStringId, nType});
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ConvertRunTest::SetUp()
{
    // theApp outlives the single test, so flags changed by an earlier test are put back here.
    theApp.acmMp3Codec = false;
    theApp.lameEncoder = true;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_AudioFile2, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&source)));
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_AudioFile2, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&destination)));
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_AudioTransform2, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&transform)));
    // As the page prepares them.
    ASSERT_EQ(S_OK, destination->put_Mp3EncoderType(MP3ENCODER_LAME));
    ASSERT_EQ(S_OK, destination->put_WmaFormatEnabled(VARIANT_TRUE));
    ASSERT_EQ(S_OK, source->put_WmaFormatEnabled(VARIANT_TRUE));
    ASSERT_EQ(S_OK, transform->put_ArrayChannels(2));
}

void ConvertRunTest::TearDown()
{
    // The fixture declares com before these pointers, so COM is uninitialised after they are
    // released.
    transform.Reset();
    destination.Reset();
    source.Reset();
}

CString ConvertRunTest::MakeWave(LPCSTR name, unsigned channels, unsigned rate, double seconds)
{
    const CString path = folder / name;
    KorCreateDirectoryChain(CKORFileTool::GetFileNamePart(path, CKORFileTool::partDrive | CKORFileTool::partFolder));
    // The frame count is cut to a whole number: 44100 at 2.5 seconds gives 110250, and 0.0 seconds
    // gives a WAV without samples. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(testsupport::WriteFileBytes(
        path, testsupport::MakeWaveFile(channels, rate, static_cast<unsigned>(rate * seconds))));
    return path;
}

CString ConvertRunTest::MakeMp3(LPCSTR name, double seconds, bool id3v1)
{
    const CString path = folder / name;
    KorCreateDirectoryChain(CKORFileTool::GetFileNamePart(path, CKORFileTool::partDrive | CKORFileTool::partFolder));
    // The ID3v2 version 0 keeps ffmpeg from writing a tag at the start of the file.
    const std::string command =
        "ffmpeg -v error -nostdin -y -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" +
        std::to_string(seconds) + " -ac 2 -c:a libmp3lame -b:a 128k -id3v2_version 0 " +
        testsupport::NativePathArgument(path);
    std::string output;
    EXPECT_EQ(0, testsupport::RunNativeTool(command, output)) << output;
    if (id3v1) {
        // "TAG", title, artist, album, year, comment and genre.
        std::string tag = "TAG" + std::string("Tone").append(26, '\0') + std::string("Bravik").append(24, '\0');
        // The block has to be exactly 128 bytes: 3 for "TAG", three fields of 30, 4 for the year,
        // 30 for the comment and 1 for the genre.
        tag.append(30 + 4 + 30, '\0');
        tag += '\x0c';
        EXPECT_TRUE(testsupport::WriteFileBytes(path, testsupport::ReadFileBytes(path) + tag));
    }
    return path;
}

AudioConvertEntry ConvertRunTest::EntryOf(const CString& path)
{
    AudioConvertEntry entry;
    entry.path = path;
    const std::string bytes = testsupport::ReadFileBytes(path);
    // A file shorter than the tail leaves it as the entry was constructed, since the copy would
    // otherwise start before the first byte.
    if (bytes.size() >= entry.tail.size())
        std::copy(bytes.end() - static_cast<std::ptrdiff_t>(entry.tail.size()), bytes.end(), entry.tail.begin());
    return entry;
}

AudioConvertRequest ConvertRunTest::RequestFor(int format) const
{
    AudioConvertRequest request;
    request.format = format;
    request.channels = 2;
    request.frequency = 44100;
    request.bitrate = 128;
    // The folder is named but not created, so tests can check whether a run made it.
    request.destinationFolder = folder / "out";
    return request;
}

std::map<std::string, std::string> ProbeAudio(LPCSTR path)
{
    std::string output;
    std::map<std::string, std::string> values;
    const std::string command = "ffprobe -v error -select_streams a:0 -show_entries "
                                "stream=codec_name,sample_rate,channels,bit_rate:format=duration -of default=nw=1 " +
                                testsupport::NativePathArgument(path);
    // A failed probe gives an empty map, so a missing or unreadable output shows up as missing
    // values.
    if (testsupport::RunNativeTool(command, output) != 0)
        return values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

double ProbeSeconds(LPCSTR path)
{
    const auto values = ProbeAudio(path);
    const auto found = values.find("duration");
    // No length checked by a test lies near -1, so a missing duration cannot pass as a short file.
    return found != values.end() ? std::atof(found->second.c_str()) : -1.0;
}
