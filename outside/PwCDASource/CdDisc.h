// An audio CD as the CD audio source reads it: its tracks and their raw
// sectors (2352 bytes of 44.1 kHz 16-bit stereo PCM each). A real drive is
// read through the Windows CD-ROM interfaces; a disc folder image is a
// folder with the drive's TrackNN.cda files and "CDAudio.pcm", the disc's
// sectors from sector 0 on, which the .cda files address.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

constexpr LONG kCdSectorBytes = 2352;
constexpr LONG kCdSectorsPerSecond = 75;

struct CdTrack
{
    int number = 0;
    LONG startSector = 0;
    LONG sectors = 0;
};

class CdDisc
{
public:
    virtual ~CdDisc() = default;
    // The bytes of whole or partial sectors from a byte offset into the disc's audio.
    virtual bool Read(LONGLONG offset, LONG length, BYTE* buffer) = 0;

    std::vector<CdTrack> tracks;
};

// Opens the disc of a folder (a drive root or a folder image); null when it
// holds no audio track. An image's tracks are cut to its sectors.
std::unique_ptr<CdDisc> OpenCdDisc(const std::wstring& folder);

// The track that a TrackNN.cda file describes, its start and length at most
// the largest LONG; false for another file or a track of no length.
bool ReadCdaFile(const std::wstring& path, CdTrack& track);
