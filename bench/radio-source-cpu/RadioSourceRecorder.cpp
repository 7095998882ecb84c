// Records loopback stations with the radio source, for the CPU benchmark:
//
//   RadioSourceRecorder.exe <address> <stations> <seconds> <folder>
//
// Station i (from 1) is <address>/<i>, recorded into <folder>\<i>. The program
// prints "recording" once every station records, and stops them all after
// the seconds.
#include <windows.h>

#include "IHttpRadioSourceControl.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// Both members stay null until the station is started, which lets the clean-up in main tell what
// there is to release.
struct Station
{
    IHttpRadioSourceControl* control = nullptr;
    HANDLE ready = nullptr;
};

// Asks the module's own class factory, so the source needs no COM registration. Returns null on
// failure; otherwise the caller owns the reference.
IHttpRadioSourceControl* CreateSource(GetClassObject getClassObject)
{
    IClassFactory* factory = nullptr;
    if (FAILED(getClassObject(CLSID_HttpRadioSource, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return nullptr;
    IHttpRadioSourceControl* control = nullptr;
    factory->CreateInstance(nullptr, IID_IHttpRadioSourceControl, reinterpret_cast<void**>(&control));
    factory->Release();
    return control;
}

bool StartStation(Station& station, const std::string& url, const std::string& folder)
{
    IHttpRadioSourceControl* c = station.control;
    station.ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    // The calls run left to right and stop at the first failure. The event is handed over before
    // the stream starts, so its signal cannot be missed, and recording is switched on only after
    // that signal, awaited for up to 15 seconds.
    return SUCCEEDED(c->SetEvents(station.ready, nullptr)) && SUCCEEDED(c->SetUrl(url.c_str())) &&
           SUCCEEDED(c->SetPathForSaving(folder.c_str(), "%1 - %2")) && SUCCEEDED(c->SetDefFileName("Station")) &&
           SUCCEEDED(c->StartStream()) && WaitForSingleObject(station.ready, 15000) == WAIT_OBJECT_0 &&
           SUCCEEDED(c->SwitchRecording(1, 0));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: RadioSourceRecorder <address> <stations> <seconds> <folder>\n");
        return 2;
    }
    const std::string address = argv[1];
    const int count = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    const std::string folder = argv[4];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE module = LoadLibraryA("PwHttpRadio.ax");
    const auto getClassObject = module ? reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"))
                                       : nullptr;
    if (!getClassObject) {
        std::fprintf(stderr, "cannot load PwHttpRadio.ax\n");
        return 1;
    }
    // Sized up front, so stations never reached after a failure still exist with null members.
    std::vector<Station> stations(static_cast<size_t>(count));
    int result = 0;
    // Stations start one after the other, and the first failure ends the loop; those already
    // recording are still stopped below.
    for (int i = 0; i < count && result == 0; ++i) {
        Station& station = stations[static_cast<size_t>(i)];
        station.control = CreateSource(getClassObject);
        const std::string n = std::to_string(i + 1);
        if (!station.control || !StartStation(station, address + "/" + n, folder + "\\" + n)) {
            std::fprintf(stderr, "station %s does not record\n", n.c_str());
            result = 1;
        }
    }
    if (result == 0) {
        std::printf("recording\n");
        // Without the flush, a reader on a pipe could see the line only when the program ends.
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(seconds) * 1000);
    }
    // Runs after success and failure alike. Each event is closed only after its source is stopped
    // and released, as the source was given the handle, and all sources go before CoUninitialize.
    for (Station& station : stations) {
        if (station.control) {
            station.control->StopStream();
            station.control->Release();
        }
        if (station.ready)
            CloseHandle(station.ready);
    }
    CoUninitialize();
    return result;
}
