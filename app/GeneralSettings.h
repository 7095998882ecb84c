// The ten general settings under the profile section "Settings" that the
// radio, extraction, conversion and disc pages read, with their defaults.
#pragma once

#include <afxwin.h>

#include "AppProfileKeys.h"

#include <ConversionProfileKeys.h>
#include <DiscProfileKeys.h>
#include <RadioProfileKeys.h>

struct GeneralSettings
{
    // Kbit/s.
    int nBandwidth = kAppBandwidthDefault;
    // Seconds, 0 to 99.
    int nPregap = kDiscPregapDefault;
    int nPathNaming = kRadioPathNamingDefault;
    CString strMp3ClientName;
    int nRipperPathNaming = kExtractPathNamingDefault;
    int bBup = kDiscBupDefault;
    int bSkipErrorMessages = kExtractSkipErrorMessagesDefault;
    int bHidePreview = kExtractHidePreviewDefault;
    int bStretchBorders = kConvertStretchBordersDefault;
    int nVideoCodec = kConvertVideoCodecDefault;

    // The defaults; the client name is the application's title.
    static GeneralSettings Defaults(LPCSTR lpszAppTitle);
    // Each setting from the profile, with its present value as default.
    void Read(CWinApp& app);
    void Write(CWinApp& app) const;
};
