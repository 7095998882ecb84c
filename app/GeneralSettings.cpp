/*
 * Moves the settings between the structure and the application's profile. Start from Defaults and
 * then call Read: entries found in the profile replace the defaults, and the others stay. Read and
 * Write use the same keys, so a new setting needs a line in both.
 */
#include "GeneralSettings.h"

GeneralSettings GeneralSettings::Defaults(LPCSTR lpszAppTitle)
{
    GeneralSettings settings;
    settings.strMp3ClientName = lpszAppTitle;
    return settings;
}

void GeneralSettings::Read(CWinApp& app)
{
    // The value already in the field is passed as the fallback. With no stored bandwidth, a field
    // holding 1000 stays 1000; on a structure used before, the old value would stay instead of the
    // default.
    auto read = [&](LPCSTR lpszEntry, int& value) {
        value = static_cast<int>(app.GetProfileInt(kKorSettingsSection, lpszEntry, value));
    };
    read(kAppBandwidthKey, nBandwidth);
    read(kDiscPregapKey, nPregap);
    read(kRadioPathNamingKey, nPathNaming);
    strMp3ClientName = app.GetProfileString(kKorSettingsSection, kRadioMp3ClientNameKey, strMp3ClientName);
    read(kExtractPathNamingKey, nRipperPathNaming);
    read(kDiscBupKey, bBup);
    read(kExtractSkipErrorMessagesKey, bSkipErrorMessages);
    read(kExtractHidePreviewKey, bHidePreview);
    read(kConvertStretchBordersKey, bStretchBorders);
    read(kConvertVideoCodecKey, nVideoCodec);
}

// Writes every setting, changed or not, so after the first call the stored values take the place
// of the defaults.
void GeneralSettings::Write(CWinApp& app) const
{
    app.WriteProfileInt(kKorSettingsSection, kRadioPathNamingKey, nPathNaming);
    app.WriteProfileInt(kKorSettingsSection, kAppBandwidthKey, nBandwidth);
    app.WriteProfileInt(kKorSettingsSection, kDiscBupKey, bBup);
    app.WriteProfileInt(kKorSettingsSection, kExtractSkipErrorMessagesKey, bSkipErrorMessages);
    app.WriteProfileInt(kKorSettingsSection, kExtractHidePreviewKey, bHidePreview);
    app.WriteProfileInt(kKorSettingsSection, kDiscPregapKey, nPregap);
    app.WriteProfileInt(kKorSettingsSection, kExtractPathNamingKey, nRipperPathNaming);
    app.WriteProfileString(kKorSettingsSection, kRadioMp3ClientNameKey, strMp3ClientName);
    app.WriteProfileInt(kKorSettingsSection, kConvertStretchBordersKey, bStretchBorders);
    app.WriteProfileInt(kKorSettingsSection, kConvertVideoCodecKey, nVideoCodec);
}
