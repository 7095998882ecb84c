// Makes the batch encoder's writers and source objects over its graph. The
// batch encoder owns one; tests hand it their own.
#pragma once

#include "BEBaseSource.h"
#include "BEBaseWriter.h"

#include <memory>

class CDSLibGraph;

class BEPartsFactory
{
public:
    virtual ~BEPartsFactory() = default;

    // The writer of the container value: 0 AVI; 4 MP4, 5 3GPP, 7 PSP;
    // 1 WMV, 8 Nintendo, 9 ASF; 10 Flash Video; 100 to 104 the audio files.
    // Null for any other container.
    virtual std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(long container, CDSLibGraph* graph);
    // The DVD title source for a DVD-Video, else the universal source.
    virtual std::unique_ptr<CDSLibBEBaseSource> CreateSource(bool dvdVideo, CDSLibGraph* graph);
};
