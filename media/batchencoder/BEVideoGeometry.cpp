/*
 * Decides whether a video stream needs a resizer stage and works out the aligned size for the QVM2
 * encoder's own resize; both functions are pure and ignore the sign of the picture height.
 */
#include "BEVideoGeometry.h"

#include <cstdlib>

bool BEResizerNeeded(int width, int height, const BEPictureSize& picture)
{
    const LONG pictureHeight = std::labs(picture.height);
    return !(width == picture.width && height == pictureHeight && picture.aspectX == picture.width &&
             picture.aspectY == pictureHeight);
}

namespace {

int RoundToMultiple(int value, unsigned alignment)
{
    const int step = static_cast<int>(alignment);
    if (step < 2)
        return value;
    // An exact half goes down: with alignment 16, 360 leaves 8 and becomes 352, while 361 leaves 9
    // and becomes 368.
    const int remainder = value % step;
    return remainder > step / 2 ? value - remainder + step : value - remainder;
}

}  // namespace

BEEncoderResize BEQvm2ResizeSize(bool asked, int width, int height, bool keepAspect, LONGLONG streamAspectX,
                                 LONGLONG streamAspectY, const BEPictureSize& picture, unsigned alignment)
{
    if (!asked || width < 1)
        return {false, width, height};
    const LONG pictureHeight = std::labs(picture.height);
    if (keepAspect && picture.aspectX > 0 && picture.aspectY > 0) {
        const double display = streamAspectX > 0 && streamAspectY > 0
                                   ? static_cast<double>(streamAspectX) / static_cast<double>(streamAspectY)
                                   : static_cast<double>(picture.aspectX) / picture.aspectY;
        const double pixels = picture.width < 1 || pictureHeight < 1
                                  ? 1.0
                                  : static_cast<double>(picture.width) / pictureHeight;
        const double ratio = display / pixels;
        const double inputWidth = picture.width < 1 ? width : picture.width;
        const double inputHeight = pictureHeight < 1 ? height : pictureHeight;
        // For a 720x576 picture shown at 4:3 and an asked width of 640, ratio is 1.333 / 1.25 =
        // 1.067, so the height is 576 / (1.125 * 1.067), about 480.
        height = static_cast<int>(inputHeight / (inputWidth / width * ratio));
    }
    width = RoundToMultiple(width, alignment);
    height = RoundToMultiple(height, alignment);
    const bool same = width == picture.width && height == pictureHeight;
    // The rounded size is returned even when the resize is off.
    return {width > 0 && height > 0 && !same, width, height};
}
