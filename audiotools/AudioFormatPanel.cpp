/*
 * Works out what the format panel shows, without touching a control. The layout starts from its
 * defaults and each format changes what differs; for WMA the profile rows replace the channel
 * rows, and the stored profile may be corrected in the caller's choice.
 */
#include "AudioFormatPanel.h"

#include "AudioConvertRun.h"
#include "ConvertFormResource.h"

namespace {

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void AddProfileRows(AudioFormatLayout& layout, AudioFormatChoice& choice, const AudioFormatPanelOptions& options,
                    const AudioWmaProfileText& profileText)
{
    CString previous;
    bool stored = false;
    for (int profile = 1; profile <= options.profileCount; ++profile) {
        const CString text = profileText(profile);
        // Only neighbors are compared. With texts A, A, B and profile 2 stored, rows 1 and 3
        // remain and the choice becomes 1. Since previous starts empty, leading profiles without a
        // text are dropped too.
        if (options.mergeDuplicateProfiles && text == previous)
            continue;
        previous = text;
        layout.rows.push_back({text, profile});
        stored = stored || profile == choice.wmaProfile;
    }
    // With no rows at all the stored profile is kept.
    if (!stored && !layout.rows.empty())
        choice.wmaProfile = layout.rows.front().value;
}

}  // namespace

int AudioFormatBitrateMaximum(int format, int channels)
{
    return format == AUDIO_CONVERT_MP3 && channels == 1 ? 128 : 320;
}

AudioFormatLayout AudioFormatLayoutFor(AudioFormatChoice& choice, const AudioFormatPanelOptions& options,
                                       const AudioWmaProfileText& profileText)
{
    AudioFormatLayout layout;
    if (choice.format == AUDIO_CONVERT_WMA) {
        layout.profiles = true;
        AddProfileRows(layout, choice, options, profileText);
        layout.showFrequency = false;
        layout.showBitrate = false;
        return layout;
    }
    layout.rows = {{Text(IDS_CONVERT_MONO), 1}, {Text(IDS_CONVERT_STEREO), 2}};
    if (choice.format == AUDIO_CONVERT_MP2)
        layout.rows.push_back({Text(IDS_CONVERT_JOINT_STEREO), 3});
    layout.showBitrate = choice.format != AUDIO_CONVERT_WAV;
    layout.showMinMax = choice.format == AUDIO_CONVERT_OGG;
    layout.bitrateMaximum = AudioFormatBitrateMaximum(choice.format, choice.channels);
    return layout;
}
