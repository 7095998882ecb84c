// One step of the online station check: check out a playlist from the
// online database, import it and play its first new station. The station's
// connect or stop event reports it back and asks for the next step.
#pragma once

#include <afx.h>

#include <functional>

class StationInfo;

class COnlineCheckStep
{
public:
    // What a step asks of the page.
    struct Page
    {
        std::function<void()> stopManualRecordings;
        // Imports the playlist file and plays its first new station.
        std::function<HRESULT(LPCSTR path)> openStationFile;
        // Posts the message that runs the next step.
        std::function<void()> postNextStep;
    };

    // Downloads checkoutUrl into a temporary playlist and opens it. A failed
    // download or import asks for the next step at once; nothing of the
    // station list is deleted. The temporary playlist is removed on every
    // path. The result of the import, or E_FAIL when the download failed.
    static HRESULT Run(const CString& checkoutUrl, const Page& page);

    // The reports of the played station: connected is checked in as working
    // (its real bit rate); stopped as failing, unless its status says the
    // server is full (fullServerText, then with its bit rate). Both stop the
    // manual recordings and ask for the next step.
    static void Connected(StationInfo& station, const Page& page);
    static void Stopped(StationInfo& station, const CString& fullServerText, const Page& page);
};
