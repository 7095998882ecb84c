/*
 * Makes test clips with ffmpeg and reads media files back through ffprobe. ProbeFile turns the
 * probe's output into a map of keys and texts, which ValueOf and ProbeNumber look up.
 * DecodedSeconds measures the sound by decoding it, so it does not depend on the duration the file
 * claims. Failed measurements show as an empty map or NAN.
 */
#include "MediaProbe.h"

#include "NativeTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace testsupport {

// The codec options go into the command unquoted and just before the output path, so they may hold
// several ffmpeg options for the output. The path is returned even when ffmpeg failed; the test is
// then already marked as failed.
CString MakeClip(const CString& folder, LPCSTR name, double seconds, const std::string& codecOptions,
                 const std::string& size)
{
    const CString path = folder + "\\" + name;
    const std::string length = std::to_string(seconds);
    const std::string command = "ffmpeg -v error -nostdin -y -f lavfi -i testsrc=size=" + size +
                                ":rate=25:duration=" + length +
                                " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + length + " -ac 2 " +
                                codecOptions + " " + NativePathArgument(path);
    std::string output;
    EXPECT_EQ(0, RunNativeTool(command, output)) << output;
    return path;
}

namespace {

// "streams.stream.<n>" of the first stream of the kind.
std::string FirstStreamOf(const std::map<std::string, std::string>& values, const std::string& kind)
{
    // Streams are numbered from 0 without gaps, so the first missing number ends the search.
    for (int index = 0;; ++index) {
        const std::string stream = "streams.stream." + std::to_string(index);
        const auto found = values.find(stream + ".codec_type");
        if (found == values.end())
            return {};
        if (found->second == kind)
            return stream;
    }
}

}  // namespace

std::map<std::string, std::string> ProbeFile(LPCSTR path)
{
    std::string output;
    const std::string command =
        "ffprobe -v error -show_entries "
        "format=format_name,duration,size:format_tags=major_brand,artist,title,album,date,comment:"
        "stream=codec_type,codec_name,codec_tag_string,width,height,avg_frame_rate,sample_rate,channels,nb_frames"
        " -show_chapters -of flat " +
        NativePathArgument(path);
    std::map<std::string, std::string> values;
    if (RunNativeTool(command, output) != 0)
        return values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line such as streams.stream.0.codec_type="video" is split at the first equals sign,
        // since a title may contain more of them. Numbers come without quotes and are kept as they
        // are.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        values[line.substr(0, equals)] = value;
    }
    // The first stream of each kind also as "video.<field>" and "audio.<field>".
    std::map<std::string, std::string> kinds;
    // If stream 1 is the first audio stream, "streams.stream.1.sample_rate" is repeated as
    // "audio.sample_rate". The new names are gathered in a map of their own, so the loop does not
    // run over them.
    for (const auto& [key, value] : values) {
        const std::string prefix = "streams.stream.";
        const size_t dot = key.find('.', prefix.size());
        if (key.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos)
            continue;
        const std::string kind = ValueOf(values, key.substr(0, dot) + ".codec_type");
        const std::string named = kind + "." + key.substr(dot + 1);
        if (!kind.empty() && !kinds.count(named) && key.substr(0, dot) == FirstStreamOf(values, kind))
            kinds[named] = value;
    }
    values.insert(kinds.begin(), kinds.end());
    return values;
}

std::string ValueOf(const std::map<std::string, std::string>& probe, const std::string& key)
{
    const auto found = probe.find(key);
    return found != probe.end() ? found->second : "";
}

// Fractions are divided: "30000/1001" gives about 29.97. A zero denominator, as in "0/0", gives
// NAN, and so does a missing or empty value.
double ProbeNumber(const std::map<std::string, std::string>& probe, const std::string& key)
{
    const auto found = probe.find(key);
    if (found == probe.end() || found->second.empty())
        return NAN;
    const size_t slash = found->second.find('/');
    if (slash != std::string::npos) {
        const double denominator = std::atof(found->second.c_str() + slash + 1);
        return denominator != 0 ? std::atof(found->second.c_str()) / denominator : NAN;
    }
    return std::atof(found->second.c_str());
}

double DecodedSeconds(LPCSTR path)
{
    const double rate = ProbeNumber(ProbeFile(path), "audio.sample_rate");
    // Mono 16-bit samples counted in bytes, after whatever the decoder complains of.
    const std::string command = "ffmpeg -v error -nostdin -i " + NativePathArgument(path) +
                                " -map 0:a:0 -ac 1 -f s16le - | wc -c";
    std::string output;
    // The test is written as !(rate > 0) so that it catches NAN too, which fails every comparison
    // with a number.
    if (!(rate > 0) || RunNativeTool(command, output) != 0)
        return NAN;
    std::istringstream lines(output);
    std::string line;
    if (!std::getline(lines, line) || line.find_first_not_of("0123456789 ") != std::string::npos)
        return NAN;
    // Two bytes make a sample: 176400 bytes at 44100 Hz are 88200 samples or 2 seconds. The
    // decoder mixes to one channel but keeps the rate, so the file's own rate fits.
    return std::atof(line.c_str()) / 2 / rate;
}

// Gives full paths in the order the system finds them, which callers should not rely on; folders
// that match are included. No match gives an empty list.
std::vector<CString> FilesLike(const CString& folder, LPCSTR pattern)
{
    std::vector<CString> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder + "\\" + pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do
        files.push_back(folder + "\\" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

}  // namespace testsupport
