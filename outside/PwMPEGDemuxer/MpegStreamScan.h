// What a scan of an MPEG program stream (MPEG-1 system or MPEG-2 program,
// DVD packs included) or of an elementary MPEG video stream finds: its
// streams with their formats and time spans.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

struct MpegStreamInfo
{
    BYTE streamId = 0;       // the PES stream id (0xE0.., 0xC0.., 0xBD)
    BYTE substreamId = 0;    // private stream 1: 0x80.. AC-3, 0x88.. DTS, 0xA0.. LPCM, 0x20.. sub-picture
    std::vector<BYTE> head;  // the first payload bytes, for the format
    LONGLONG firstPts = -1;  // 90 kHz
    LONGLONG lastPts = -1;
};

struct MpegScan
{
    bool mpeg2 = false;                     // MPEG-2 pack headers
    bool elementary = false;                // an elementary video stream without packs
    LONGLONG pictures = 0;                  // pictures counted in an elementary stream
    std::map<int, MpegStreamInfo> streams;  // by stream id and substream id
};

// Scans the bytes from the start of the stream; call again with bytes from
// its end to extend the time spans. Returns false when the bytes are neither
// a program stream nor an elementary video stream.
bool ScanMpegBytes(const BYTE* data, size_t size, bool fromStart, MpegScan& scan);
