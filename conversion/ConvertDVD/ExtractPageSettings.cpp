#include "ExtractPageSettings.h"

#include <KorAppData.h>

#include <shlobj.h>

CString ExtractPageSettings::DefaultDestination()
{
    return KorGetAppDataFolder(CSIDL_MYMUSIC, FALSE, FALSE);
}

void ExtractPageSettings::ReadChangeable(CWinApp& app)
{
    destination = app.GetProfileString(kExtractSection, kExtractDestinationKey, DefaultDestination());
    tagsMaxLength = static_cast<int>(app.GetProfileInt(kExtractSection, "TagsMaxLength", 0));
    pathNaming = static_cast<int>(app.GetProfileInt(kExtractSection, "RipperPathNaming", 0));
    skipErrorMessages = app.GetProfileInt(kExtractSection, "SkipErrorMessages", 0) != 0;
    hidePreview = app.GetProfileInt(kExtractSection, "HidePreview", 0) != 0;
}

void ExtractPageSettings::ReadInitial(CWinApp& app)
{
    sourceFolder = app.GetProfileString(kExtractSection, kExtractSourceKey, "");
    formatRow = static_cast<int>(app.GetProfileInt(kExtractSection, kExtractFormatRowKey, 0));
    quality = static_cast<int>(app.GetProfileInt(kExtractSection, kExtractQualityKey, 3));
}
