// The profile's section and entry names of the application shell. The strings
// are the names in the user's stored settings: never change them. Entries
// without a section of their own are in kKorSettingsSection.
#pragma once

#include <KorProfileKeys.h>

// The profile's top section, without a name.
inline constexpr char kAppRootSection[] = "";
// Root: the page shown last, and the page to start with (0 the page shown last).
inline constexpr char kAppLastViewKey[] = "LastProjectType";
inline constexpr char kAppStartViewKey[] = "StartWithProjectType";
inline constexpr int kAppStartViewDefault = 0;
// Root: the update page's hide setting, one of the view table's.
inline constexpr char kAppHideUpdateKey[] = "HideUpdate";

// Kbit/s.
inline constexpr char kAppBandwidthKey[] = "Bandwidth";
inline constexpr int kAppBandwidthDefault = 1000;
inline constexpr char kAppFirstTimeRunKey[] = "FirstTimeRun";
inline constexpr char kAppUpdateCheckKey[] = "UpdateCheck";
inline constexpr char kAppUpdateListUrlKey[] = "UpdateListURL";
