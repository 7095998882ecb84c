// Writes sound into a file of one kind. The file is written beside its name
// and takes the name only when complete, so a failed save leaves an earlier
// file of that name as it was.
#pragma once

#include "AudioFileReader.h"

#include <string>

enum class AudioFileKind { Wave, Mp3, Ogg, Wma };

// The kind that a file name's extension names (".wav", ".mp3", ".ogg",
// ".wma", any case); false for any other.
bool AudioFileKindOf(const std::wstring& path, AudioFileKind& kind);

// E_INVALIDARG for sound that the kind cannot take; else the codec's or the
// file's failure.
HRESULT WriteAudioFile(const std::wstring& path, const PcmClip& clip, AudioFileKind kind,
                       const ProgressCallback& progress);
