// Clips made by the native ffmpeg, the multiplexing writers in a graph behind
// the stand-in demultiplexers, and the native ffprobe's view of their files.
#pragma once

#include <afx.h>

#include "DemuxTestGraph.h"

#include <map>
#include <string>

// A clip of a test picture (160 x 120, 25 frames a second) and a 440 Hz tone
// (44.1 kHz stereo) of the given seconds, written with the codec options.
CString MakeClip(const CString& folder, LPCSTR name, double seconds, const std::string& codecOptions);

// ffprobe's flat output ("streams.stream.0.codec_name" ...), quotes removed,
// and the fields of the first video and audio stream as "video.codec_name",
// "audio.sample_rate" ...; empty when ffprobe cannot read the file.
std::map<std::string, std::string> ProbeFile(LPCSTR path);
// A value of the probe; empty when it has none.
std::string ValueOf(const std::map<std::string, std::string>& probe, const std::string& key);
// A value of the probe as a number; NaN when it has none.
double ProbeNumber(const std::map<std::string, std::string>& probe, const std::string& key);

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
