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

    // The writer of the container: AVI; MP4, 3GPP and PSP; WMV, Nintendo and
    // ASF; Flash Video; the audio files. Null for any other container.
    virtual std::unique_ptr<CDSLibBEBaseWriter> CreateWriter(BEContainerFormat container, CDSLibGraph* graph);
    // The DVD title source for a DVD-Video, else the universal source.
    virtual std::unique_ptr<CDSLibBEBaseSource> CreateSource(bool dvdVideo, CDSLibGraph* graph);
};
