// The profile's entry names of the conversion and extraction pages, all in
// kKorSettingsSection. The strings are the names in the user's stored
// settings: never change them.
#pragma once

#include <KorProfileKeys.h>

// The conversion page.
inline constexpr char kConvertStretchBordersKey[] = "StretchBorders";
inline constexpr int kConvertStretchBordersDefault = 0;
// 0 MPEG-4, 1 H.264.
inline constexpr char kConvertVideoCodecKey[] = "VideoCodec";
inline constexpr int kConvertVideoCodecDefault = 0;
// The source list's column widths.
inline constexpr char kConvertSourceListKey[] = "SourceList";
inline constexpr char kConvertSupportedFormatsKey[] = "SupportedFormats";
inline constexpr char kConvertDvdPathKey[] = "DVDPath";
inline constexpr char kConvertDisableShortTitlesKey[] = "DisableShortTitles";
inline constexpr char kConvertEncodingLogKey[] = "EncodingLog";
inline constexpr char kConvertProfileArchivePasswordKey[] = "ProfileArchivePassword";

// The extraction page.
inline constexpr char kExtractDestinationKey[] = "Dvd2DstPath";
inline constexpr char kExtractSourceKey[] = "Dvd2SrcPath";
inline constexpr char kExtractFormatRowKey[] = "DvdComboSel";
inline constexpr char kExtractQualityKey[] = "DvdConvComboFormatIndex";
inline constexpr char kExtractTagsMaxLengthKey[] = "TagsMaxLength";
inline constexpr char kExtractPathNamingKey[] = "RipperPathNaming";
inline constexpr int kExtractPathNamingDefault = 0;
inline constexpr char kExtractSkipErrorMessagesKey[] = "SkipErrorMessages";
inline constexpr int kExtractSkipErrorMessagesDefault = 0;
inline constexpr char kExtractHidePreviewKey[] = "HidePreview";
inline constexpr int kExtractHidePreviewDefault = 0;
inline constexpr char kExtractCddbServerKey[] = "CddbServer";
inline constexpr char kExtractCddbPortKey[] = "CddbPort";
