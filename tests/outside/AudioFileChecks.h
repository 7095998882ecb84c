// Checks of written audio files for the tests of the outside audio filters:
// what ffprobe reports of a file, and the parts of RIFF WAVE files.
#pragma once

#include <afx.h>

#include <map>
#include <string>

namespace audiocheck {

// ffprobe's values for the first audio stream and the file's tags, by name
// ("sample_rate", "channels", "bits_per_sample", "duration", "TAG:title" ...);
// empty when ffprobe fails.
std::map<std::string, std::string> Probe(LPCSTR path);
// Whether ffmpeg decodes the whole file without an error.
bool DecodesCleanly(LPCSTR path);
// What sox measures of a file's audio: the RMS level over all channels in
// dB of full scale, and the frequency of its strongest tone (its rough
// frequency); NaN when sox fails.
double RmsLevelDb(LPCSTR path);
double RoughFrequency(LPCSTR path);

// The contents of the first chunk with this id in a RIFF file's bytes
// (clipped to the file); empty when there is none.
std::string RiffChunk(const std::string& file, const char* id);
// The RIFF header's size field.
unsigned long RiffSize(const std::string& file);

}  // namespace audiocheck
