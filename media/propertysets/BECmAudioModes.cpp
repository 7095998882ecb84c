/*
 * Supplies the fixed data behind the two audio choices, stereo mode and bitrate control mode. Each
 * table row ties a symbolic name to its display texts, their string ids, a shown flag and a
 * numeric value. A static Description function per choice class wraps its table with the choice's
 * own texts and its default. The data is constant and lives as long as the program, so the
 * returned references stay valid and can be shared between objects.
 */
#include "BECmAudioModes.h"

namespace {

// Row position and value agree: Dual Channel is row 2 and has value 2. Keep it so when adding a
// row, because code that compares a choice index and code that compares the value then see the
// same number.
constexpr PSChoiceEntryRow kStereoModes[] = {
    {"eeSTEREO", {"Stereo", 25898, "Stereo", 25899, S_OK, 0}, true},
    {"eeJSTEREO", {"Joint Stereo", 25900, "Joint Stereo", 25901, S_OK, 1}, true},
    {"eeDUALCHANNEL", {"Dual Channel", 25896, "Dual Channel", 25897, S_OK, 2}, true},
    {"eeMONO", {"Mono", 25902, "Mono", 25903, S_OK, 3}, true},
};

// QBR carries its name id as description id, and -1, which is not S_OK, as
// its shown flag.
constexpr PSChoiceEntryRow kBitrateModes[] = {
    {"eeCBR", {"CBR", 25914, "Constant bitrate (CBR)", 25915, S_OK, 0}, true},
    {"eeABR", {"ABR", 25916, "Average bitrate (ABR)", 25917, S_OK, 1}, true},
    {"eeVBR", {"VBR", 25918, "Variable bitrate (VBR)", 25919, S_OK, 2}, true},
    {"eeQBR", {"QBR", 25920, "Quality based bitrate control (QBR)", 25920, -1, 3}, true},
};

}  // namespace

const PSChoiceDescription& CDSCDSLibBECmAudioSettingsStereomode::Description()
{
    static constexpr PSChoiceDescription description = {"CDSCDSLibBECmAudioSettingsStereomode",
                                                        "Stereo mode",
                                                        25894,
                                                        "MP3(Layer III)stereo mode",
                                                        25895,
                                                        S_OK,
                                                        S_OK,
                                                        kStereoModes,
                                                        "dwDeafultMode",
                                                        1,
                                                        false,
                                                        false};
    return description;
}

// The closing flags are true here and false for the stereo mode, which matches the difference in
// behaviour: this choice announces changes and the AAC and Ogg Vorbis settings depend on that. The
// default 0 is the CBR row.
const PSChoiceDescription& CDSCDSLibBECmAudioBitrateMode::Description()
{
    static constexpr PSChoiceDescription description = {"CDSCDSLibBECmAudioBitrateMode",
                                                        "Bitrate control mode",
                                                        25912,
                                                        "Bitrate control mode",
                                                        25913,
                                                        S_OK,
                                                        S_OK,
                                                        kBitrateModes,
                                                        "dwDeafultMode",
                                                        0,
                                                        true,
                                                        true};
    return description;
}
