// One stream that the batch encoder asks a source to deliver, built from a
// job's destination streams and read by the sources when they open.
#pragma once

#include <vector>

struct BEStreamSelection
{
    // Pin kind: 0 video, 1 audio, 3 DVD sub-picture.
    long kind = 0;
    // The destination stream's id; -1 for any.
    long lStreamID = -1;
    // A sub-picture stream with an encoder of its own (else mixed into the picture).
    bool bOwnStream = false;
};

using BEStreamSelectionList = std::vector<BEStreamSelection>;
