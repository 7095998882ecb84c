// Pictures that a renderer hands out in the decoder's YUV layout (Wine's
// renderers do) turned into RGB for the snapshot.
#pragma once

#include <afx.h>

#include <vector>

// Whether the header describes a YUV picture that DSGYuvToRgb converts:
// YV12, I420 (IYUV), YUY2 or UYVY.
bool DSGIsYuvPicture(const BITMAPINFOHEADER& header);
// The bytes of such a picture, 0 for another.
size_t DSGYuvPictureBytes(const BITMAPINFOHEADER& header);
// A packed 24-bit bottom-up DIB of the picture (its rows come top-down);
// the pixels must hold DSGYuvPictureBytes.
std::vector<BYTE> DSGYuvToRgb(const BITMAPINFOHEADER& header, const BYTE* pixels);
