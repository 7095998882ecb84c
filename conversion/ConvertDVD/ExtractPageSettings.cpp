/*
 * Fills the settings struct from the application's profile through MFC's CWinApp. A value missing
 * there takes the default passed with its read, and no range is checked here. The two read methods
 * set separate groups of fields, so neither disturbs what the other has loaded.
 */
#include "ExtractPageSettings.h"

#include <ConversionProfileKeys.h>
#include <KorAppData.h>

#include <shlobj.h>

CString ExtractPageSettings::DefaultDestination()
{
    return KorGetAppDataFolder(CSIDL_MYMUSIC, FALSE, FALSE);
}

void ExtractPageSettings::ReadChangeable(CWinApp& app)
{
    destination = app.GetProfileString(kKorSettingsSection, kExtractDestinationKey, DefaultDestination());
    tagsMaxLength = static_cast<int>(app.GetProfileInt(kKorSettingsSection, kExtractTagsMaxLengthKey, 0));
    pathNaming = static_cast<int>(
        app.GetProfileInt(kKorSettingsSection, kExtractPathNamingKey, kExtractPathNamingDefault));
    // The profile holds flags as integers, and a value other than zero counts as true.
    skipErrorMessages = app.GetProfileInt(kKorSettingsSection, kExtractSkipErrorMessagesKey,
                                          kExtractSkipErrorMessagesDefault) != 0;
    hidePreview = app.GetProfileInt(kKorSettingsSection, kExtractHidePreviewKey, kExtractHidePreviewDefault) != 0;
}

void ExtractPageSettings::ReadInitial(CWinApp& app)
{
    sourceFolder = app.GetProfileString(kKorSettingsSection, kExtractSourceKey, "");
    formatRow = static_cast<int>(app.GetProfileInt(kKorSettingsSection, kExtractFormatRowKey, 0));
    // The fallback 3 repeats the member's initial value in the header, so change both together.
    quality = static_cast<int>(app.GetProfileInt(kKorSettingsSection, kExtractQualityKey, 3));
}
