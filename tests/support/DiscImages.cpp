/*
 * Builds disc folders byte by byte for tests that have no real disc. For an audio CD the sound of
 * all tracks goes into one PCM file, and a small .cda file per track tells where in it the track
 * lies, counted in sectors. WriteCdImage only makes recognisable track data and hands it to
 * WriteCdImageFromPcm, which does the writing.
 */
#include "support/DiscImages.h"

#include "support/TempFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace testsupport {

namespace {

void PutLittle(std::string& bytes, unsigned value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Minute, second and frame in reverse order, with 75 frames to a second, and a zero byte to fill
// four: 10000 sectors give 25, 13, 2, 0.
std::string Msf(unsigned sectors)
{
    std::string bytes;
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
    // Counts the bytes after this field: 8 of names, 4 of size and the 24 of the fmt chunk, 44 for
    // the whole file.
    PutLittle(bytes, 36, 4);
    bytes += "CDDAfmt ";
    PutLittle(bytes, 24, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, track, 2);
    PutLittle(bytes, 0x12345678, 4);
    PutLittle(bytes, startSector, 4);
    PutLittle(bytes, sectors, 4);
    // This address counts the two seconds (150 sectors) before sector 0, unlike startSector above,
    // so a track at sector 0 reads 0, 2, 0, 0.
    bytes += Msf(startSector + 150);
    bytes += Msf(sectors);
    return bytes;
}

void WriteCdImage(LPCSTR folder, const std::vector<unsigned>& trackSectors)
{
    std::vector<std::string> tracks;
    for (unsigned index = 0; index < trackSectors.size(); ++index)
        tracks.emplace_back(static_cast<size_t>(trackSectors[index]) * kCdSectorBytes, static_cast<char>(index + 1));
    WriteCdImageFromPcm(folder, tracks);
}

void WriteCdImageFromPcm(LPCSTR folder, const std::vector<std::string>& trackPcm)
{
    std::string audio;
    unsigned start = 0;
    for (unsigned index = 0; index < trackPcm.size(); ++index) {
        const unsigned track = index + 1;
        // A part of a sector would be lost here but still be added to the audio, and later tracks
        // would then start at the wrong place; hence whole sectors only.
        const unsigned sectors = static_cast<unsigned>(trackPcm[index].size() / kCdSectorBytes);
        char name[16];
        std::snprintf(name, sizeof(name), "\\Track%02u.cda", track);
        WriteFileBytes(CString(folder) + name, MakeCdaFile(track, start, sectors));
        audio += trackPcm[index];
        start += sectors;
    }
    WriteFileBytes(CString(folder) + "\\CDAudio.pcm", audio);
}

std::string CdSinePcm(unsigned sectors, double frequency)
{
    // Four bytes hold one sample for each of two channels, so a sector has 588 frames.
    const size_t frames = static_cast<size_t>(sectors) * kCdSectorBytes / 4;
    std::string pcm;
    pcm.reserve(frames * 4);
    for (size_t frame = 0; frame < frames; ++frame) {
        const double value = 0.5 *
                             std::sin(2.0 * 3.14159265358979323846 * frequency * static_cast<double>(frame) / 44100.0);
        const auto sample = static_cast<int16_t>(std::lround(value * 32767.0));
        for (int channel = 0; channel < 2; ++channel) {
            pcm.push_back(static_cast<char>(sample & 0xFF));
            pcm.push_back(static_cast<char>((sample >> 8) & 0xFF));
        }
    }
    return pcm;
}

void WriteDvdVrFolder(LPCSTR folder)
{
    std::string manager = "DVD_RTR_VMG0";
    manager.resize(2048, '\0');
    WriteFileBytes(CString(folder) + "\\VR_MANGR.IFO", manager);
}

}  // namespace testsupport
