// The audio parameters of an extraction: the format list's row (its item
// data) and the quality level give channels, sample rate, bit rate and VBR.
#pragma once

#include <windows.h>

struct DvdAudioFormat
{
    GUID formatId = GUID_NULL;  // the row's format; jobs are always written as MP3
    LONG channels = 2;
    LONG sampleRate = 44100;  // Hz
    LONG bitrate = 128;       // kbit/s; 0 for WAV
    bool vbr = false;
    LONG vbrQuality = 0;  // (level + 1) * 200 for the variable rows, else 0
};

// Rows: 0 MP3, 1 MP3 (variable), 2 OGG, 3 OGG (variable), 4 WMA,
// 5 WMA (variable), 6 WAV. A row outside 0..6, or a level that its row
// does not have (0..4; WAV 0..1), leaves the format as it is: false.
bool ComputeAudioFormat(LONG row, int level, DvdAudioFormat& format);
