// The DVD sub-pictures decoded so far with their display times, and their
// drawing over the pictures they cover: each palette colour blended by its
// alpha into YUY2 or RGB32, clipped to the picture.
#pragma once

#include "PictureFormat.h"

#include <deque>
#include <mutex>
#include <vector>

struct Subpicture
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = -1;  // -1: until the next sub-picture
    LONG x = 0;
    LONG y = 0;
    LONG width = 0;
    LONG height = 0;
    std::vector<BYTE> indices;   // width x height palette indices, row by row
    std::vector<DWORD> palette;  // 0xAARRGGBB
};

class CSubpictureTrack
{
public:
    // A later sub-picture ends the ones shown before it.
    void Add(Subpicture subpicture);
    void Clear();
    // Draws the sub-picture shown at a time over a picture; the times only
    // rise until the next Clear.
    void DrawOver(BYTE* picture, const PictureLayout& layout, REFERENCE_TIME time);

private:
    std::mutex m_mutex;
    std::deque<Subpicture> m_subpictures;  // by start
};

void BlendSubpicture(const Subpicture& subpicture, BYTE* picture, const PictureLayout& layout);
