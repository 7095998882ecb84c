/*
 * Writes folders that look like discs: one .cda file per track and a raw sound file for an audio
 * CD, and a manager file for a DVD-VR disc. The track files are put together from little-endian
 * numbers and disc times, with the tracks laid end to end.
 */
#include "DiscImages.h"

#include "support/TempFolder.h"

#include <cstdio>

namespace testsupport {

namespace {

void PutLittle(std::string& bytes, unsigned value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Msf(unsigned sectors)
{
    std::string bytes;
    // A CD has 75 sectors a second, and the smallest unit comes first. 4650 sectors are 62 seconds
    // and give the bytes 0, 2, 1, 0.
    bytes.push_back(static_cast<char>(sectors % 75));
    bytes.push_back(static_cast<char>(sectors / 75 % 60));
    bytes.push_back(static_cast<char>(sectors / 75 / 60));
    bytes.push_back(0);
    return bytes;
}

}  // namespace

std::string MakeCdaFile(unsigned track, unsigned startSector, unsigned sectors)
{
    std::string bytes = "RIFF";
    // 36 counts all that follows: 4 bytes of "CDDA", 8 of chunk header and 24 of data.
    PutLittle(bytes, 36, 4);
    bytes += "CDDAfmt ";
    PutLittle(bytes, 24, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, track, 2);
    PutLittle(bytes, 0x12345678, 4);
    PutLittle(bytes, startSector, 4);
    PutLittle(bytes, sectors, 4);
    // Disc times include the two seconds before the first track, which are 150 sectors.
    bytes += Msf(startSector + 150);
    bytes += Msf(sectors);
    return bytes;
}

void WriteCdImage(LPCSTR folder, const std::vector<unsigned>& trackSectors)
{
    std::string audio;
    unsigned start = 0;
    for (unsigned index = 0; index < trackSectors.size(); ++index) {
        const unsigned track = index + 1;
        char name[16];
        std::snprintf(name, sizeof(name), "\\Track%02u.cda", track);
        WriteFileBytes(CString(folder) + name, MakeCdaFile(track, start, trackSectors[index]));
        audio.append(static_cast<size_t>(trackSectors[index]) * kCdSectorBytes, static_cast<char>(track));
        start += trackSectors[index];
    }
    WriteFileBytes(CString(folder) + "\\CDAudio.pcm", audio);
}

void WriteDvdVrFolder(LPCSTR folder)
{
    std::string manager = "DVD_RTR_VMG0";
    manager.resize(2048, '\0');
    WriteFileBytes(CString(folder) + "\\VR_MANGR.IFO", manager);
}

}  // namespace testsupport
