// The destination format panel that the audio conversion page and its
// settings dialog share: the choices it edits, and for each format the rows
// of its first list (channels, or WMA profiles for WMA) and which of the
// frequency and bitrate rows show. The two differ only in the options.
#pragma once

#include <afx.h>

#include <functional>
#include <vector>

struct AudioFormatChoice
{
    int format = 1;    // AudioConvertFormat
    int channels = 2;  // 1 mono, 2 stereo, 3 joint stereo
    int frequency = 44100;
    int bitrate = 192;
    int minimumBitrate = 0;
    int maximumBitrate = 0;
    int wmaProfile = 1;
};

// A row of the first list: channels or a WMA profile number.
struct AudioFormatRow
{
    CString text;
    int value;
};

struct AudioFormatLayout
{
    bool profiles = false;  // the first list holds WMA profiles
    std::vector<AudioFormatRow> rows;
    bool showFrequency = true;
    bool showBitrate = true;
    bool showMinMax = false;
    int bitrateMaximum = 320;
};

struct AudioFormatPanelOptions
{
    int profileCount;  // profiles 1 to this are listed
    // Consecutive profiles with the same text give one row (the first).
    bool mergeDuplicateProfiles;
};

// The format text of a WMA profile, as the destination file object gives it.
using AudioWmaProfileText = std::function<CString(int profile)>;

// The layout of choice.format. For WMA, a stored profile that no row
// carries becomes the first row's.
AudioFormatLayout AudioFormatLayoutFor(AudioFormatChoice& choice, const AudioFormatPanelOptions& options,
                                       const AudioWmaProfileText& profileText);

// 128 kbit/s for MP3 in mono, else 320.
int AudioFormatBitrateMaximum(int format, int channels);
