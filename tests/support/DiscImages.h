// Disc folders that the tests make: an audio CD as the CD audio source reads
// a disc folder image, and a DVD-VR folder.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

namespace testsupport {

constexpr unsigned kCdSectorBytes = 2352;

// Tracks of the given lengths in sectors, one after the other from sector 0;
// every byte of track n holds the value n.
void WriteCdImage(LPCSTR folder, const std::vector<unsigned>& trackSectors);
// Tracks of the given PCM (44.1 kHz 16-bit stereo, whole sectors), one
// after the other from sector 0.
void WriteCdImageFromPcm(LPCSTR folder, const std::vector<std::string>& trackPcm);
// Whole sectors of a 44.1 kHz 16-bit stereo sine at half of full scale.
std::string CdSinePcm(unsigned sectors, double frequency);
// A TrackNN.cda file as a CD drive shows it.
std::string MakeCdaFile(unsigned track, unsigned startSector, unsigned sectors);
// A folder with a VR_MANGR.IFO of the video-recording format.
void WriteDvdVrFolder(LPCSTR folder);

}  // namespace testsupport
