// The ten general settings under the profile section "Settings" that the
// radio, extraction, conversion and disc pages read, with their defaults.
#pragma once

#include <afxwin.h>

struct GeneralSettings
{
    // Kbit/s.
    int nBandwidth = 1000;
    // Seconds, 0 to 99.
    int nPregap = 2;
    int nPathNaming = 1;
    CString strMp3ClientName;
    int nRipperPathNaming = 0;
    int bBup = 1;
    int bSkipErrorMessages = 0;
    int bHidePreview = 0;
    int bStretchBorders = 0;
    int nVideoCodec = 0;

    // The defaults; the client name is the application's title.
    static GeneralSettings Defaults(LPCSTR lpszAppTitle);
    // Each setting from the profile, with its present value as default.
    void Read(CWinApp& app);
    void Write(CWinApp& app) const;
};
