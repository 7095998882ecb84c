// The passes of the writers whose multiplexer takes encoded video and audio
// (MP4 and FLV): video into the multiplexer, or for a two-pass job into a
// test renderer first and then, with the multiplexer back, into it.
#pragma once

#include "BEBaseWriter.h"

class CDSLibBEMuxerPassesWriter : public CDSLibBEBaseWriter
{
public:
    HRESULT BuildPass(IDSLibCnManager* source, long pass) override;
    // -1: the multiplexers do not count.
    LONGLONG GetBytesWritten() override { return -1; }

protected:
    using CDSLibBEBaseWriter::CDSLibBEBaseWriter;

private:
    HRESULT ConnectVideo(IDSLibCnManager* source, long pass);
    HRESULT ConnectAudio(IDSLibCnManager* source);
};
