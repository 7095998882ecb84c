/*
 * Carries out one step of the online check through callbacks, without knowing the page itself. Run
 * posts the next step only on failure; after a success, Connected or Stopped does so.
 */
#include "OnlineCheck.h"

#include <KORFileTool.h>
#include <StationInfo.h>

HRESULT COnlineCheckStep::Run(const CString& checkoutUrl, const Page& page)
{
    page.stopManualRecordings();
    const CString path = CKORFileTool::GetTempFileName("pls");
    HRESULT hr = E_FAIL;
    if (!path.IsEmpty() && CKORFileTool::DownloadUrlToFile(checkoutUrl, path))
        hr = page.openStationFile(path);
    if (!path.IsEmpty())
        DeleteFileA(path);
    if (FAILED(hr))
        page.postNextStep();
    return hr;
}

void COnlineCheckStep::Connected(StationInfo& station, const Page& page)
{
    station.CheckInStation(false);
    page.stopManualRecordings();
    page.postNextStep();
}

void COnlineCheckStep::Stopped(StationInfo& station, const CString& fullServerText, const Page& page)
{
    // An empty server-full text never counts as a match, otherwise a station with an empty status
    // would pass for full.
    const bool full = !fullServerText.IsEmpty() && station.GetStatusText() == fullServerText;
    station.CheckInStation(!full);
    page.stopManualRecordings();
    page.postNextStep();
}
