// The profile's section and entry names of the disc pages. The strings are
// the names in the user's stored settings: never change them.
#pragma once

#include <KorProfileKeys.h>

// Settings: buffer underrun protection on (1) or off.
inline constexpr char kDiscBupKey[] = "BUP";
inline constexpr int kDiscBupDefault = 1;
// Settings: the seconds of pause before each audio CD track.
inline constexpr char kDiscPregapKey[] = "AudioCDTrackPregap";
inline constexpr int kDiscPregapDefault = 2;

// The copy page's image path.
inline constexpr char kDiscCopySection[] = "CDCopy";
inline constexpr char kDiscCopyImageKey[] = "ImagePath";
