// The multiplexing writers in a graph behind the stand-in demultiplexers,
// with the clips and ffprobe's view of the files from the test support.
#pragma once

#include <afx.h>

#include "DemuxTestGraph.h"
#include "support/MediaProbe.h"

using testsupport::MakeClip;
using testsupport::ProbeFile;
using testsupport::ProbeNumber;
using testsupport::ValueOf;

// A writer filter behind a demultiplexer or source of the clip, the first
// video pin to writer pin 0, the first audio pin to writer pin 1.
struct MuxWriterGraph
{
    // mp4Source: the MP4 source, else the Flash demultiplexer.
    HRESULT Build(bool mp4Source, LPCSTR clip, REFCLSID writerClsid, LPCSTR output);
    HRESULT Connect();
    long Run();

    DemuxTestGraph source;
    ComPtr<IBaseFilter> writer;
};
