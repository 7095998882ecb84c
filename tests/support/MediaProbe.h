// Clips made by the native ffmpeg and the native ffprobe's view of media
// files, for the tests that check what the program and its filters write.
#pragma once

#include <afx.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A clip of a test picture (of the size, 25 frames a second) and a 440 Hz
// tone (44.1 kHz stereo) of the given seconds, written with the codec options.
CString MakeClip(const CString& folder, LPCSTR name, double seconds, const std::string& codecOptions,
                 const std::string& size = "160x120");

// ffprobe's flat output ("streams.stream.0.codec_name", "format.size" ...),
// quotes removed, and the fields of the first video and audio stream as
// "video.codec_name", "audio.sample_rate" ...; empty when ffprobe cannot read
// the file.
std::map<std::string, std::string> ProbeFile(LPCSTR path);
// A value of the probe; empty when it has none.
std::string ValueOf(const std::map<std::string, std::string>& probe, const std::string& key);
// A value of the probe as a number (a fraction divided out); NaN when it has none.
double ProbeNumber(const std::map<std::string, std::string>& probe, const std::string& key);

// The seconds of sound that the native ffmpeg decodes from the file's first
// audio stream at its own rate; NaN when it cannot decode the file whole.
double DecodedSeconds(LPCSTR path);

// The files of the folder that match the pattern, with their folder.
std::vector<CString> FilesLike(const CString& folder, LPCSTR pattern);

}  // namespace testsupport
