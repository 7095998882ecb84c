// The profile's entry names of the capture, editor and audio conversion pages,
// all in kKorSettingsSection. The strings are the names in the user's stored
// settings: never change them.
#pragma once

#include <KorProfileKeys.h>

inline constexpr char kCaptureDestinationKey[] = "CaptureDefaultDestinationDir";
// The visualisation preset shown last.
inline constexpr char kCaptureVisualizationKey[] = "LastCaptureVisualization";
inline constexpr char kConvertDestinationFolderKey[] = "ConvertDestinationFolder";
inline constexpr char kConvertDoReverbKey[] = "ConvertDoReverb";
