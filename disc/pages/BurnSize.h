// What a compilation takes on the disc.
#pragma once

#include <afx.h>

#include <cstdint>

// Decoded audio (2352-byte sectors) in data-sector terms (2048 bytes).
uint64_t AudioBytesAsDataBytes(uint64_t pcmBytes);
// Whole megabytes, rounded down.
int BytesToWholeMB(uint64_t bytes);
// A file's length, or the length of all files below a folder without
// following junctions or links; 0 for a path that no longer exists.
uint64_t DataSizeOfPath(LPCSTR path);
