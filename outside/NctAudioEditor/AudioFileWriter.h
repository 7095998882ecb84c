// Writes sound into a file of one kind. The file is written beside its name
// and takes the name only when complete, so a failed save leaves an earlier
// file of that name as it was.
#pragma once

#include "AudioFileReader.h"

#include <string>

enum class AudioFileKind { Wave, Mp3, Ogg, Wma, G721, G723, G726, Vox, Raw };

// The kind that a file name's extension names (".wav", ".mp3", ".ogg",
// ".wma", ".g721", ".g723", ".g726", ".vox", ".raw" and ".pcm", any case);
// false for any other.
bool AudioFileKindOf(const std::wstring& path, AudioFileKind& kind);

// The coding of a headerless kind's files: G.721 is G.726 at 32 kbit/s, G.723
// at 24 kbit/s, G.726 at 32 kbit/s, VOX Dialogic ADPCM (all 8 kHz mono), and
// RAW 16-bit PCM of rawRate and rawChannels. False for a kind with a header.
bool HeaderlessFormatOf(AudioFileKind kind, DWORD rawRate, WORD rawChannels, HeaderlessFormat& format);

// Whether a file of the kind can hold this much sound (a WAV file's data
// stays within its 32-bit sizes).
bool AudioFileHolds(AudioFileKind kind, ULONGLONG frames, WORD channels);

// E_INVALIDARG for sound that the kind cannot take (a headerless kind takes
// only its format's rate and channels); else the codec's or the file's failure.
HRESULT WriteAudioFile(const std::wstring& path, const PcmClip& clip, AudioFileKind kind,
                       const ProgressCallback& progress);
