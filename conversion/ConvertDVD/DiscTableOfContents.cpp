/*
 * Reads a disc's track starts as minute, second and frame, first through MCI and, when that fails,
 * from the small track files in the drive's root. ReadToc falls back to ReadCdaTableOfContents,
 * which checks each file and the order of the starts before it hands out a table.
 */
#include "DiscTableOfContents.h"

#include <KorHandle.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kCdaFileSize = 44;
constexpr int kMaxTracks = 99;
constexpr unsigned long long kLeadIn = 150;
constexpr unsigned long long kFramesPerSecond = 75;
// 99:59:74, the last position that a disc's minute-second-frame address holds.
constexpr unsigned long long kLastFrame = 100 * 60 * kFramesPerSecond - 1;

DWORD ReadLittle32(const unsigned char* p)
{
    // The top byte is widened before the shift, since 0x80 or more shifted by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

struct CdaTrack
{
    DWORD startSector = 0;
    DWORD sectors = 0;
};

bool ReadCdaFile(const CString& path, CdaTrack& track)
{
    const KorStdFile file(std::fopen(path, "rb"));
    unsigned char bytes[kCdaFileSize];
    if (!file || std::fread(bytes, 1, sizeof(bytes), file.Get()) != sizeof(bytes))
        return false;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "CDDAfmt ", 8) != 0)
        return false;
    track.startSector = ReadLittle32(bytes + 28);
    track.sectors = ReadLittle32(bytes + 32);
    return true;
}

CCDDBTrackPosition Position(unsigned long long frames)
{
    // 150 frames, the start of a track at sector 0, become 0:02:00 at 75 frames per second.
    return {static_cast<int>(frames / (60 * kFramesPerSecond)), static_cast<int>(frames / kFramesPerSecond % 60),
            static_cast<int>(frames % kFramesPerSecond)};
}

}  // namespace

CdaTable ReadCdaTableOfContents(const CString& folder, std::vector<CCDDBTrackPosition>& positions)
{
    positions.clear();
    CString base = folder;
    if (!base.IsEmpty() && base.Right(1) != "\\")
        base += "\\";
    std::vector<CCDDBTrackPosition> read;
    unsigned long long previousStart = 0;
    unsigned long long end = 0;
    for (int number = 1; number <= kMaxTracks; ++number) {
        CString name;
        name.Format("Track%02d.cda", number);
        CdaTrack track;
        if (!ReadCdaFile(base + name, track))
            break;
        // The sum is made in 64 bits, so a huge sector number from a file cannot wrap round to a
        // small position and pass the kLastFrame check.
        const unsigned long long start = kLeadIn + track.startSector;
        end = start + track.sectors;
        // Starts out of order would give the disc id of no disc.
        if (track.sectors == 0 || end > kLastFrame || (!read.empty() && start <= previousStart))
            return CdaTable::Refused;
        previousStart = start;
        read.push_back(Position(start));
    }
    if (read.empty())
        return CdaTable::Missing;
    // end still belongs to the last good track, because a missing file leaves the loop before it
    // is set. Two tracks thus give three positions.
    read.push_back(Position(end));
    positions = std::move(read);
    return CdaTable::Read;
}

bool CDiscTableOfContents::ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error)
{
    m_refused = false;
    if (m_mci.ReadToc(drive, positions, error))
        return true;
    if (!drive)
        return false;
    const CdaTable table = ReadCdaTableOfContents(CString(drive), positions);
    m_refused = table == CdaTable::Refused;
    if (table != CdaTable::Read)
        return false;
    error = 0;
    return true;
}
