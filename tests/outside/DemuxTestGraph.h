// Graphs of the stand-in demultiplexers and sources with a collecting sink on
// one audio pin, and the native ffmpeg's packets of the same stream.
#pragma once

#include <afx.h>

#include "CollectingSink.h"

#include "DSLibGraph.h"

#include <string>
#include <vector>

struct DemuxTestGraph
{
    // A demultiplexer of the module's class behind a file reader of the path.
    HRESULT AddDemuxer(REFCLSID clsid, LPCSTR path);
    // A file source of the module's class loaded with the path.
    HRESULT AddFileSource(REFCLSID clsid, LPCSTR path);
    // Connects the index-th audio pin of the demultiplexer to a new sink.
    HRESULT ConnectAudio(int index, bool gateOpen = true);
    // Runs to the end: the event code.
    long Run();
    // Starts running without a clock and without waiting: the graph's
    // control, null when it did not start.
    ComPtr<IMediaControl> Start();

    CDSLibGraph graph;
    ComPtr<IBaseFilter> reader;
    ComPtr<IBaseFilter> demuxer;
    ComPtr<IPin> audioPin;
    ComPtr<IBaseFilter> sinkFilter;
    CCollectingSink* sink = nullptr;
};

// The index-th output pin whose first type the test accepts; null when none.
ComPtr<IPin> OutputPinOf(IBaseFilter* filter, int index, bool (*accepts)(const AM_MEDIA_TYPE& type));
// The index-th output pin whose first type is audio; null when none.
ComPtr<IPin> AudioPinOf(IBaseFilter* filter, int index);
// The packets of the file's index-th audio stream as the native ffmpeg copies
// them (-c copy -f data); empty when it fails.
std::string NativeAudioPackets(LPCSTR path, int index);
// The bytes of the file's index-th audio stream decoded by the native ffmpeg
// to signed 16-bit big-endian PCM.
std::string NativeBigEndianPcm(LPCSTR path, int index);
// The number of AC-3 frames in the bytes, walking their sync words and frame
// sizes; -1 when the bytes are not whole frames.
int Ac3FrameCount(const std::string& bytes);
// A CD folder image: TrackNN.cda files and the disc's sectors, each track's
// bytes all equal to its number.
void WriteCd(LPCSTR folder, const std::vector<unsigned>& trackSectors);
