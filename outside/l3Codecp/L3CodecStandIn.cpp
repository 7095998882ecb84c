// Stand-in for the MP3 ACM codec "l3Codecp.acm": a driver procedure that
// describes one MPEG layer-3 format tag, enough for the program to add and
// open it as a local driver. Built with L3CODEC_REFUSE_OPEN it lets the ACM
// open it while it is added (Wine opens it twice then) and refuses every
// later open, for the tests of the program's clean-up.
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <cwchar>

namespace {

// Driver messages that msacm.h leaves to the SDK's msacmdrv.h.
const UINT ACMDM_DRIVER_DETAILS = ACMDM_BASE + 10;
const UINT ACMDM_FORMATTAG_DETAILS = ACMDM_BASE + 25;

LRESULT DriverDetails(ACMDRIVERDETAILSW* pDetails)
{
    ACMDRIVERDETAILSW details = {};
    details.cbStruct = pDetails->cbStruct < sizeof(details) ? pDetails->cbStruct : sizeof(details);
    details.fccType = ACMDRIVERDETAILS_FCCTYPE_AUDIOCODEC;
    details.wMid = 1;
    details.wPid = 1;
    details.vdwACM = 0x04000000;
    details.vdwDriver = 0x01000000;
    details.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    details.cFormatTags = 1;
    wcscpy(details.szShortName, L"MPEG Layer-3");
    wcscpy(details.szLongName, L"MPEG Layer-3 codec stand-in");
    memcpy(pDetails, &details, details.cbStruct);
    return MMSYSERR_NOERROR;
}

LRESULT FormatTagDetails(ACMFORMATTAGDETAILSW* pDetails, DWORD dwQuery)
{
    if (dwQuery != ACM_FORMATTAGDETAILSF_INDEX && dwQuery != ACM_FORMATTAGDETAILSF_FORMATTAG &&
        dwQuery != ACM_FORMATTAGDETAILSF_LARGESTSIZE)
        return MMSYSERR_NOTSUPPORTED;
    if (dwQuery == ACM_FORMATTAGDETAILSF_INDEX && pDetails->dwFormatTagIndex != 0)
        return ACMERR_NOTPOSSIBLE;
    if (dwQuery == ACM_FORMATTAGDETAILSF_FORMATTAG && pDetails->dwFormatTag != WAVE_FORMAT_MPEGLAYER3)
        return ACMERR_NOTPOSSIBLE;
    pDetails->dwFormatTagIndex = 0;
    pDetails->dwFormatTag = WAVE_FORMAT_MPEGLAYER3;
    pDetails->cbFormatSize = sizeof(MPEGLAYER3WAVEFORMAT);
    pDetails->fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
    pDetails->cStandardFormats = 0;
    wcscpy(pDetails->szFormatTag, L"MPEG Layer-3");
    return MMSYSERR_NOERROR;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK DriverProc(DWORD_PTR dwDriverId, HDRVR hDriver, UINT uMsg,
                                                             LPARAM lParam1, LPARAM lParam2)
{
    switch (uMsg) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_ENABLE:
    case DRV_DISABLE:
    case DRV_CLOSE:
        return 1;
    case DRV_OPEN:
#ifdef L3CODEC_REFUSE_OPEN
    {
        const LONG kOpensWhileAdded = 2;
        static LONG s_nOpens = 0;
        return InterlockedIncrement(&s_nOpens) <= kOpensWhileAdded ? 1 : 0;
    }
#else
        return 1;
#endif
    case ACMDM_DRIVER_DETAILS:
        return DriverDetails(reinterpret_cast<ACMDRIVERDETAILSW*>(lParam1));
    case ACMDM_FORMATTAG_DETAILS:
        return FormatTagDetails(reinterpret_cast<ACMFORMATTAGDETAILSW*>(lParam1), static_cast<DWORD>(lParam2));
    default:
        if (uMsg >= ACMDM_BASE)
            return MMSYSERR_NOTSUPPORTED;
        return DefDriverProc(dwDriverId, hDriver, uMsg, lParam1, lParam2);
    }
}
