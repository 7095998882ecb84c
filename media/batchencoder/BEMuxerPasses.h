// The passes of the writers whose writer filter takes encoded video and
// audio (AVI, MP4, FLV): video into the writer filter, or for a two-pass job
// into a test renderer first and then, with the writer filter back, into it;
// then the sound.
#pragma once

#include "BEBaseWriter.h"

// How a writer's passes differ.
struct BEPassRules
{
    // The writer filter's name when it comes back for the second pass.
    LPCWSTR secondPassName;
    // The one-pass video connects with the type the stream object delivers.
    bool connectDeliveredType;
    // Encoded sound goes to input i + 1 even without video (else to i).
    bool soundAfterVideoInput;
    // A direct sound is taken before the decoder behind the source's pin.
    bool directSoundBeforeDecoder;
};

// The MP4 writer's passes, which the FLV writer shares.
extern const BEPassRules BE_MP4_PASSES;

class CDSLibBEMuxerPassesWriter : public CDSLibBEBaseWriter
{
public:
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    // -1: the multiplexers do not count.
    LONGLONG GetBytesWritten() override { return -1; }

protected:
    CDSLibBEMuxerPassesWriter(CDSLibGraph* graph, const CLSID& writerClsid, const BEPassRules& rules)
        : CDSLibBEBaseWriter(graph, writerClsid), m_rules(rules)
    {
    }

private:
    HRESULT ConnectVideo(IDSLibCnManager* source, long pass);

    const BEPassRules m_rules;
};
