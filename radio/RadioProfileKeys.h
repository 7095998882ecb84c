// The profile's section and entry names of the radio and its page. The
// strings are the names in the user's stored settings: never change them.
// The entries without a section of their own are in kKorSettingsSection.
#pragma once

#include <KorProfileKeys.h>

// The recordings' folder; the general settings and the audio editor share it.
inline constexpr char kRadioMusicFolderKey[] = "MusicFolder";
// The client name that the stream requests carry.
inline constexpr char kRadioMp3ClientNameKey[] = "MP3ClientName";
// The file-name pattern of recordings (CIRadioFormSettings::GetPathPattern).
inline constexpr char kRadioPathNamingKey[] = "PathNaming";
inline constexpr int kRadioPathNamingDefault = 1;
inline constexpr char kRadioSelectedUrlKey[] = "SelectedURL";
inline constexpr char kRadioUseStationNameKey[] = "UseStationNameAsFileName";
inline constexpr char kRadioStationNameLengthKey[] = "UseStationNameAsFileNameLength";
inline constexpr char kRadioDefaultFileNameKey[] = "DefaultFileName";
// An import updates the attributes of the stations already in the list.
inline constexpr char kRadioUpdateAttributesKey[] = "UpdateAttributes";
// The bit mask of the favourites shown.
inline constexpr char kRadioFavoriteKey[] = "Favorite";
// Milliseconds between the rows of a station scan.
inline constexpr char kRadioScanIntervalKey[] = "ScanInterval";
inline constexpr char kRadioReconnectCountKey[] = "ReconnectCount";
inline constexpr char kRadioLastSearchKey[] = "StationSearchLastSearch";

// The online station database's addresses.
inline constexpr char kRadioOnlineDbSection[] = "OnlineDB";
inline constexpr char kRadioUploadUrlKey[] = "UploadURL";
inline constexpr char kRadioDatabaseUrlKey[] = "DatabaseURL";
inline constexpr char kRadioCheckoutUrlKey[] = "CheckoutURL";

// The station search dialog's window placement.
inline constexpr char kRadioSearchPlacementSection[] = "PosDlgSearchStation";

// The schedules of the radio and of the capture page, and their entries.
inline constexpr char kRadioScheduleSection[] = "Scheduler";
inline constexpr char kCaptureScheduleSection[] = "SchedulerCapture";
inline constexpr char kScheduleStartKey[] = "StartDateTime";
inline constexpr char kScheduleEndKey[] = "EndDateTime";
inline constexpr char kScheduleQuickDurationKey[] = "QuickRecordDuration";
inline constexpr char kScheduleHoursKey[] = "RecHours";
inline constexpr char kScheduleMinutesKey[] = "RecMinutes";
inline constexpr char kScheduleModeKey[] = "Mode";
inline constexpr char kScheduleDeviceKey[] = "Device";
inline constexpr char kScheduleDeviceNameKey[] = "DeviceName";
inline constexpr char kScheduleUrlKey[] = "URL";
