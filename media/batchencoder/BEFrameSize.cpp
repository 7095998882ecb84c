/*
 * Computes file split sizes and encoder frame sizes from plain numbers, without shared state.
 */
#include "BEFrameSize.h"

#include <cstdlib>
#include <limits>

LONGLONG BESplitSizeToBytes(LONGLONG megabytes)
{
    const LONGLONG mb = 1048576;
    if (megabytes < 1)
        return 0;
    // 4 MB gives 4194304 - 307200 = 3887104 bytes, while 5 MB takes the 99 % path and gives
    // 5190451.
    if (megabytes < 5)
        return megabytes * mb - 307200;
    const double bytes = static_cast<double>(megabytes) * mb * 0.99;
    const double most = static_cast<double>(std::numeric_limits<LONGLONG>::max());
    // The limit as a double rounds up to 2^63, which no LONGLONG can hold, so equality must be
    // caught too before the cast.
    return bytes >= most ? std::numeric_limits<LONGLONG>::max() : static_cast<LONGLONG>(bytes);
}

namespace {

long RoundToMultiple(long value, long alignment)
{
    if (alignment < 1)
        return value;
    const long rest = value % alignment;
    // A rest of exactly half rounds down: with alignment 16, 360 has rest 8 and becomes 352, while
    // 361 has rest 9 and becomes 368.
    return rest > alignment / 2 ? value + (alignment - rest) : value - rest;
}

}  // namespace

BEFrameSize BEFitFrameSize(long width, long height, const DSLibVideoStreamInfo* source, bool keepAspect,
                           LONGLONG aspectX, LONGLONG aspectY, long alignment)
{
    BEFrameSize size = {width, height, true};
    if (source && keepAspect && source->aspectX >= 1 && source->aspectY >= 1) {
        const double display = aspectX >= 1 && aspectY >= 1
                                   ? static_cast<double>(aspectX) / static_cast<double>(aspectY)
                                   : static_cast<double>(source->aspectX) / source->aspectY;
        // Top-down pictures have a negative height.
        const long sourceWidth = source->width;
        const long sourceHeight = std::labs(source->height);
        if (width < 1) {
            size.resize = false;
        } else if (sourceWidth >= 1 && sourceHeight >= 1) {
            const double pixel = static_cast<double>(sourceWidth) / sourceHeight;
            // The source size cancels out, leaving width / display, cut to a whole number. Width
            // 640 for a 720x576 source shown at 16:9 gives 640 * 576 * 1.25 / 1280 = 360, which
            // alignment 16 then turns into 352. The requested height plays no part.
            size.height = static_cast<long>(static_cast<double>(width) * sourceHeight * pixel /
                                            (static_cast<double>(sourceWidth) * display));
        } else {
            size.height = static_cast<long>(width / display);
        }
    }
    size.width = RoundToMultiple(size.width, alignment);
    size.height = RoundToMultiple(size.height, alignment);
    // Compared after rounding, so a source whose own size is not a multiple of the alignment
    // counts as resized even when that very size was requested.
    if (source)
        size.resize = size.width != source->width || size.height != std::labs(source->height);
    return size;
}
