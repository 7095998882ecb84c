/*
 * Looks up the encoder parameters for a format row and a quality level in constant tables. The two
 * rows of MP3, OGG and WMA share a table, so the variable row differs only in its VBR fields and
 * in one WMA exception, while WAV has a shorter table. Row and level are both checked before the
 * first field is written.
 */
#include "DvdAudioFormat.h"

#include "DSLibDvdAudioEncoder.h"

namespace {

struct Level
{
    LONG channels;
    LONG sampleRate;
    LONG bitrate;
};

// Levels 0..4 of the constant-rate rows.
constexpr Level kMp3[] = {{1, 8000, 8}, {2, 32000, 96}, {2, 44100, 128}, {2, 44100, 192}, {2, 48000, 256}};
constexpr Level kOgg[] = {{1, 8000, 8}, {2, 32000, 64}, {2, 44100, 96}, {2, 44100, 160}, {2, 48000, 224}};
constexpr Level kWma[] = {{1, 8000, 8}, {2, 32000, 32}, {2, 44100, 64}, {2, 44100, 96}, {2, 48000, 192}};
constexpr Level kWav[] = {{2, 44100, 0}, {2, 48000, 0}};
// "WMA (variable)" at level 1.
constexpr Level kWmaVariableLevel1 = {2, 44100, 32};

}  // namespace

bool ComputeAudioFormat(LONG row, int level, DvdAudioFormat& format)
{
    const Level* levels = nullptr;
    int levelCount = 5;
    GUID id = GUID_NULL;
    switch (row) {
    case 0:
    case 1:
        levels = kMp3;
        id = DSLIB_DVD_AUDIO_MP3;
        break;
    case 2:
    case 3:
        levels = kOgg;
        id = DSLIB_DVD_AUDIO_OGG_VORBIS;
        break;
    case 4:
    case 5:
        levels = kWma;
        id = DSLIB_DVD_AUDIO_WMA;
        break;
    case 6:
        levels = kWav;
        levelCount = 2;
        id = DSLIB_DVD_AUDIO_WAV;
        break;
    default:
        return false;
    }
    // The count depends on the row: level 2 is good for MP3 but refused for WAV, whose table ends
    // at 1.
    if (level < 0 || level >= levelCount)
        return false;
    const bool variable = row == 1 || row == 3 || row == 5;
    const Level& chosen = row == 5 && level == 1 ? kWmaVariableLevel1 : levels[level];
    format.formatId = id;
    format.channels = chosen.channels;
    format.sampleRate = chosen.sampleRate;
    format.bitrate = chosen.bitrate;
    format.vbr = variable && level > 0;
    // Row 3 at level 2 gives 44100 Hz, 96 kbit/s, VBR on and quality 600. At level 0 VBR stays
    // off, though the quality is still 200.
    format.vbrQuality = variable ? (level + 1) * 200 : 0;
    return true;
}
