/*
 * Has the native ffmpeg, ffprobe and dvdauthor do the work and turns their results into values a
 * test can compare. The two decoding functions let ffmpeg write plain grey bytes to a file beside
 * the source, read that file into memory, delete it and parse the bytes. RunTool notes a failed
 * command as a test failure but still returns, so its callers run on and their checks on header
 * and size decide what comes back. MakeDvd goes the other way and builds a source in two steps, a
 * program stream first and the disc folder from it.
 */
#include "DecodedPictures.h"

#include "NativeTool.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace testsupport {

void RunTool(const std::string& commandLine)
{
    std::string output;
    EXPECT_EQ(0, RunNativeTool(commandLine, output)) << commandLine << "\n" << output;
}

GreyPicture DecodeFrame(LPCSTR path, int index)
{
    // The name comes from the source path alone, so two decodes of one file at the same time would
    // overwrite each other's result.
    const CString frame = CString(path) + ".frame.pgm";
    // The single quotes keep the shell off the expression, and the backslash that reaches ffmpeg
    // keeps the comma from ending the select filter.
    RunTool("ffmpeg -v error -nostdin -y -i " + NativePathArgument(path) + " -map 0:v:0 -vf 'select=eq(n\\," +
            std::to_string(index) + ")' -frames:v 1 -pix_fmt gray " + NativePathArgument(frame));
    const std::string bytes = ReadFileBytes(frame);
    DeleteFileA(frame);
    GreyPicture picture;
    std::istringstream header(bytes);
    std::string magic;
    int most = 0;
    header >> magic >> picture.width >> picture.height >> most;
    if (magic != "P5" || picture.width < 1 || picture.height < 1 || most != 255)
        return {};
    // One whitespace byte follows the 255: in "P5\n720 576\n255\n" tellg answers 14 and the pixels
    // start at 15.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(picture.width) * picture.height;
    if (bytes.size() < start + size)
        return {};
    picture.pixels.assign(bytes.begin() + start, bytes.begin() + start + size);
    return picture;
}

std::vector<double> FrameBrightness(LPCSTR path)
{
    const CString frames = CString(path) + ".frames.raw";
    RunTool("ffmpeg -v error -nostdin -y -i " + NativePathArgument(path) +
            " -map 0:v:0 -vsync passthrough -vf scale=8:8 -pix_fmt gray -f rawvideo " + NativePathArgument(frames));
    const std::string bytes = ReadFileBytes(frames);
    DeleteFileA(frames);
    const size_t frameBytes = 64;
    std::vector<double> means;
    // Scaled to 8 x 8 grey, each frame is exactly 64 bytes; an incomplete one at the end is
    // dropped.
    for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        double sum = 0;
        for (size_t index = at; index < at + frameBytes; ++index)
            sum += static_cast<unsigned char>(bytes[index]);
        means.push_back(sum / frameBytes);
    }
    return means;
}

double FirstFrameTime(LPCSTR path)
{
    std::string output;
    const int code = RunNativeTool("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time "
                                   "-read_intervals %+#1 -of csv=p=0 " +
                                       NativePathArgument(path),
                                   output);
    // Only a leading digit counts as a time, so text such as "N/A" gives NaN, and so does a
    // negative time.
    if (code != 0 || output.empty() || !(std::isdigit(static_cast<unsigned char>(output[0]))))
        return NAN;
    return std::atof(output.c_str());
}

Extent BrightExtent(const GreyPicture& picture, int threshold)
{
    // The box starts inside out, so the first bright pixel sets all four sides, and right stays -1
    // when there is none. Both edges belong to the box: columns 10 to 19 give a width of 10.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) > threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Extent{} : Extent{right - left + 1, bottom - top + 1};
}

CString MakeDvd(const CString& folder, LPCSTR name, const std::string& input, LPCSTR aspect)
{
    const CString dvd = folder + "\\" + name;
    const CString vob = dvd + ".vob";
    const CString xml = dvd + ".xml";
    RunTool("ffmpeg -v error -nostdin -y " + input +
            " -c:v mpeg2video -b:v 4M -maxrate 8M -bufsize 1835k -g 15 -aspect " + aspect +
            " -c:a mp2 -b:a 128k -ar 48000 -f dvd " + NativePathArgument(vob));
    const std::string author = std::string("<dvdauthor dest=\"") + UnixPathOf(dvd) +
                               "\"><vmgm /><titleset><titles><video format=\"pal\" resolution=\"720x576\" aspect=\"" +
                               aspect + "\" /><audio lang=\"en\" /><pgc><vob file=\"" + UnixPathOf(vob) +
                               "\" /></pgc></titles></titleset></dvdauthor>";
    EXPECT_TRUE(WriteFileBytes(xml, author));
    RunTool("VIDEO_FORMAT=PAL dvdauthor -x " + NativePathArgument(xml) + " >/dev/null 2>&1");
    // dvdauthor reads both files, so they can go only after it has run.
    DeleteFileA(vob);
    DeleteFileA(xml);
    return dvd;
}

}  // namespace testsupport
