#include "GeneralSettings.h"

namespace {

const char kSection[] = "Settings";

}  // namespace

GeneralSettings GeneralSettings::Defaults(LPCSTR lpszAppTitle)
{
    GeneralSettings settings;
    settings.strMp3ClientName = lpszAppTitle;
    return settings;
}

void GeneralSettings::Read(CWinApp& app)
{
    auto read = [&](LPCSTR lpszEntry, int& value) {
        value = static_cast<int>(app.GetProfileInt(kSection, lpszEntry, value));
    };
    read("Bandwidth", nBandwidth);
    read("AudioCDTrackPregap", nPregap);
    read("PathNaming", nPathNaming);
    strMp3ClientName = app.GetProfileString(kSection, "MP3ClientName", strMp3ClientName);
    read("RipperPathNaming", nRipperPathNaming);
    read("BUP", bBup);
    read("SkipErrorMessages", bSkipErrorMessages);
    read("HidePreview", bHidePreview);
    read("StretchBorders", bStretchBorders);
    read("VideoCodec", nVideoCodec);
}

void GeneralSettings::Write(CWinApp& app) const
{
    app.WriteProfileInt(kSection, "PathNaming", nPathNaming);
    app.WriteProfileInt(kSection, "Bandwidth", nBandwidth);
    app.WriteProfileInt(kSection, "BUP", bBup);
    app.WriteProfileInt(kSection, "SkipErrorMessages", bSkipErrorMessages);
    app.WriteProfileInt(kSection, "HidePreview", bHidePreview);
    app.WriteProfileInt(kSection, "AudioCDTrackPregap", nPregap);
    app.WriteProfileInt(kSection, "RipperPathNaming", nRipperPathNaming);
    app.WriteProfileString(kSection, "MP3ClientName", strMp3ClientName);
    app.WriteProfileInt(kSection, "StretchBorders", bStretchBorders);
    app.WriteProfileInt(kSection, "VideoCodec", nVideoCodec);
}
