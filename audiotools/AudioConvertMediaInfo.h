// What the audio conversion page shows of a file it adds: the file's last
// 128 bytes and, through a temporary audio encoding job opened on it, its
// first sound stream's format, length, channels, rate, bit rate and tags.
#pragma once

#include "AudioConvertEntry.h"

struct DSLibAudioStreamInfo;
struct DSLibEncodeResult;
struct DSLibEncodeStatus;

// A file that cannot be read still gives an entry: empty texts and an empty tail.
AudioConvertEntry ReadAudioConvertEntry(const CString& path, DSLibEncodeStatus* status, DSLibEncodeResult* result);

// Type, length, channels, sample rate and bit rate of a stream record.
void SetAudioStreamTexts(AudioConvertEntry& entry, const DSLibAudioStreamInfo& info);
