// The analyses by which the media detector learns the streams of a media
// file: through the library's own demultiplexers for MPEG, FLV and MP4,
// through the discovery of the system's filters for other containers, and
// through the system's media detector as the last resort. Each builds its
// graph privately and leaves nothing behind.
#pragma once

#include "DSLibStreamInfo.h"

#include <dshow.h>

#include <vector>

struct DSLibStreamLists
{
    std::vector<DSLibAudioStreamInfo> audio;
    std::vector<DSLibVideoStreamInfo> video;
};

// A record per video and per audio output pin of the filter, numbered per
// kind, with the durations the pins' seeking interfaces give.
void DSLibMakeStreamRecords(IBaseFilter* filter, const char* videoDescription, DSLibStreamLists& lists);

// File reader and "PW MPEG1/2 Demuxer"; video described "MPEG1" for an
// MPEG-1 video, system or video CD kind, else "MPEG2". E_INVALIDARG when no
// stream was found.
HRESULT DSLibAnalyseMpegFile(LPCWSTR path, REFGUID kind, DSLibStreamLists& lists);
// File reader and "Flash Demuxer"; video described "FLV".
HRESULT DSLibAnalyseFlvFile(LPCWSTR path, DSLibStreamLists& lists);
// "PW MP4 Source" outside any graph; video described "MPEG4".
HRESULT DSLibAnalyseMp4File(LPCWSTR path, DSLibStreamLists& lists);
// The discovered source and parser; the parser's class id (else the
// source's) goes to the out value. S_OK also without streams.
HRESULT DSLibAnalyseGenericFile(LPCWSTR path, DSLibStreamLists& lists, CLSID* parserClsid);
// The system's media detector; the class id of the first stream's filter
// that it reports goes to the out value. S_OK also without streams.
HRESULT DSLibAnalyseWithMediaDet(LPCWSTR path, DSLibStreamLists& lists, CLSID* sourceClsid);
