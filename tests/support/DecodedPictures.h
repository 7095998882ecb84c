// Sources with a known picture made by the native ffmpeg and dvdauthor, and
// the pictures of an output decoded by the native ffmpeg, for the checks of
// picture shape and of the frames a conversion keeps.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

namespace testsupport {

// A grey picture (luma 0 to 255) of a decoded frame.
struct GreyPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    unsigned char At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The frame of the file's first video stream at the index, in its stored
// size; empty when the native ffmpeg cannot decode it.
GreyPicture DecodeFrame(LPCSTR path, int index);

struct Extent
{
    int width = 0;
    int height = 0;
};

// The bounding box of the pixels brighter than the threshold.
Extent BrightExtent(const GreyPicture& picture, int threshold);

// The mean brightness (0 to 255) of each frame of the file's first video
// stream, in the order decoded; empty when the native ffmpeg cannot decode it.
std::vector<double> FrameBrightness(LPCSTR path);

// The presentation time in seconds of the first frame of the file's first
// video stream; NaN when ffprobe tells none.
double FirstFrameTime(LPCSTR path);

// Runs a shell command line with the native tools; fails the test when it fails.
void RunTool(const std::string& commandLine);

// A DVD-Video folder of one PAL title made from the MPEG program stream that
// ffmpeg makes of the input options with the display aspect ("4:3" or
// "16:9"), the picture 720 x 576 and with MP2 sound.
CString MakeDvd(const CString& folder, LPCSTR name, const std::string& input, LPCSTR aspect);

}  // namespace testsupport
