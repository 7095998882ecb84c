// Whole MPEG audio layer-3 frames in an encoder's output.
#pragma once

#include <windows.h>

#include <string>

struct Mp3FrameHeader
{
    DWORD sampleRate = 0;
    DWORD bytes = 0;    // the whole frame
    DWORD samples = 0;  // per channel: 1152 (MPEG-1) or 576
    DWORD sideInfoBytes = 0;
};

// The header at p (four bytes); false when p holds no layer-3 frame header.
bool ReadMp3FrameHeader(const BYTE* p, Mp3FrameHeader& header);

// Whether the frame holds an encoder's tag (Xing or Info) or its blank
// placeholder rather than sound.
bool IsMp3TagFrame(const BYTE* frame, const Mp3FrameHeader& header);

// Takes the first whole frame off the front of the bytes: false when they
// do not yet hold one. Bytes before a frame header are skipped.
bool TakeMp3Frame(std::string& bytes, std::string& frame, Mp3FrameHeader& header);
