// Checks of written audio files for the tests of the outside audio filters:
// what ffprobe reports of a file, and the parts of RIFF WAVE files.
#pragma once

#include <afx.h>

#include "PcmFormat.h"

#include <map>
#include <string>

namespace audiocheck {

// ffprobe's values for the first audio stream and the tags of that stream
// and of the file, by name ("sample_rate", "channels", "bits_per_sample",
// "duration", "bit_rate", "TAG:title" ...); empty when ffprobe fails.
std::map<std::string, std::string> Probe(LPCSTR path);
// Whether ffmpeg decodes the whole file without an error.
bool DecodesCleanly(LPCSTR path);
enum class Decoder { Ffmpeg, Sox };
// A file's audio decoded into a 16-bit WAV file at wavePath: its PCM data
// (empty when the decoder fails).
std::string DecodedPcm16(LPCSTR path, LPCSTR wavePath, Decoder decoder);
// The RMS level of a file's audio over all channels in dB of full scale, as
// sox measures it; NaN when sox fails.
double RmsLevelDb(LPCSTR path);
// The frequency of a sine in PCM data of the format, from the rising zero
// crossings of its first channel.
double SineFrequency(const std::string& data, const PcmFormat& format);

// The contents of the first chunk with this id in a RIFF file's bytes
// (clipped to the file); empty when there is none.
std::string RiffChunk(const std::string& file, const char* id);
// The RIFF header's size field.
unsigned long RiffSize(const std::string& file);

}  // namespace audiocheck
