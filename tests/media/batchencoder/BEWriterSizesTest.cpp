/*
 * Pins the arithmetic that prepares an output file: the byte limit for splitting, the frame size
 * after aspect and alignment, and the path once the container's extension is put in. Each test
 * runs a table of inputs through one function, and the expected values show its rounding and its
 * limits.
 */
#include "BEFrameSize.h"
#include "BEOutputName.h"

#include <gtest/gtest.h>

namespace {

// Sets just size and aspect; the other fields keep what DSLibEmptyVideoStreamInfo gives them.
DSLibVideoStreamInfo Picture(LONG width, LONG height, DWORD aspectX, DWORD aspectY)
{
    DSLibVideoStreamInfo info = DSLibEmptyVideoStreamInfo();
    info.width = width;
    info.height = height;
    info.aspectX = aspectX;
    info.aspectY = aspectY;
    return info;
}

}  // namespace

// The 1 and 4 MB rows lie 307200 bytes below the full size: 1048576 - 307200 = 741376. The 5 and
// 700 MB rows lie one percent below, rounded down: 5242880 * 0.99 = 5190451.
TEST(WriterSizes, SplitSizeLeavesRoomBelowTheLimit)
{
    const struct
    {
        LONGLONG megabytes, bytes;
    } cases[] = {
        {-3, 0},
        {0, 0},
        {1, 741376},
        {4, 3887104},
        {5, 5190451},
        {700, 726663168},
        // A size beyond any file stays the largest count instead of wrapping.
        {LONGLONG(1) << 62, 0x7FFFFFFFFFFFFFFFLL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, BESplitSizeToBytes(c.megabytes)) << c.megabytes << " MB";
}

// A height of 0 is worked out from the width, and an aspect of -1 takes the source's: 640 at 4:3
// gives 480, not the 512 that 720x576 pixels would suggest. Sizes go to the nearest multiple of 4,
// so 720 at 16:9 is 405 and becomes 404, and 479 becomes 480. Without a source, 242 is rounded
// rather than replaced by a 16:9 height.
TEST(WriterSizes, FrameSizeFollowsTheDisplayAspectAndTheAlignment)
{
    const DSLibVideoStreamInfo pal = Picture(720, 576, 4, 3);
    const DSLibVideoStreamInfo topDown = Picture(720, -576, 4, 3);
    const DSLibVideoStreamInfo noWidth = Picture(0, 576, 4, 3);
    const struct
    {
        const char* what;
        long width, height;
        const DSLibVideoStreamInfo* source;
        bool keepAspect;
        LONGLONG aspectX, aspectY;
        BEFrameSize expected;
    } cases[] = {
        {"wide display of a PAL picture", 720, 0, &pal, true, 16, 9, {720, 404, true}},
        {"the picture's own aspect", 640, 0, &pal, true, -1, -1, {640, 480, true}},
        {"no kept aspect: only rounded", 641, 479, &pal, false, 16, 9, {640, 480, true}},
        {"the source's size needs no resize", 720, 576, &pal, false, -1, -1, {720, 576, false}},
        {"nothing known of the source", 322, 242, nullptr, true, 16, 9, {320, 240, true}},
        {"a top-down picture", 720, 0, &topDown, true, -1, -1, {720, 540, true}},
        {"a picture without width", 400, 0, &noWidth, true, -1, -1, {400, 300, true}},
    };
    for (const auto& c : cases) {
        const BEFrameSize size = BEFitFrameSize(c.width, c.height, c.source, c.keepAspect, c.aspectX, c.aspectY, 4);
        EXPECT_EQ(c.expected.width, size.width) << c.what;
        EXPECT_EQ(c.expected.height, size.height) << c.what;
        EXPECT_EQ(c.expected.resize, size.resize) << c.what;
    }
}

// The last dot counts only behind the last backslash: "C:\v.dir\name" gains an extension and its
// folder keeps the dot.
TEST(WriterSizes, TheContainerReplacesTheExtension)
{
    const struct
    {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"C:\\out\\clip.avi", ".MP4", "C:\\out\\clip.MP4"},
        {"C:\\out\\clip", ".3gp", "C:\\out\\clip.3gp"},
        {"D:\\v.1\\clip.x.mp4", ".3g2", "D:\\v.1\\clip.x.3g2"},
        {"C:\\v.dir\\name", ".wmv", "C:\\v.dir\\name.wmv"},
        {"\\\\host\\share\\a.wmv", ".asf", "\\\\host\\share\\a.asf"},
        {"clip.avi", ".mp4", "clip.mp4"},
    };
    for (const auto& c : cases) {
        std::string result;
        EXPECT_EQ(S_OK, BEReplaceExtension(c.path, c.extension, &result)) << c.path;
        EXPECT_EQ(c.expected, result) << c.path;
    }
    std::string untouched = "kept";
    // 3 + 252 + 4 makes 259 characters, which with the terminator fills MAX_PATH (260). ".mpeg"
    // needs one more and is refused with the code for ERROR_INSUFFICIENT_BUFFER.
    const std::string longName = "C:\\" + std::string(252, 'n') + ".avi";
    EXPECT_EQ(S_OK, BEReplaceExtension(longName, ".mp4", &untouched)) << "259 characters fit";
    EXPECT_EQ(static_cast<HRESULT>(0x8007007A), BEReplaceExtension(longName, ".mpeg", &untouched));
    // The refused call must leave the string as the successful call before it set it.
    EXPECT_EQ(longName.substr(0, longName.size() - 4) + ".mp4", untouched);
}
