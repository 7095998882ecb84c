#include "AcmCodecDriver.h"

#include "KorAppHelpers.h"

bool AcmCodecDriver::Register(LPCSTR lpszModule)
{
    // By full path, so that no module of that name elsewhere on the search
    // path is taken instead.
    hModule = LoadLibraryA(GetExeFolder() + lpszModule);
    if (hModule == nullptr)
        return false;
    auto driverProc = reinterpret_cast<LPARAM>(GetProcAddress(hModule, "DriverProc"));
    if (driverProc != 0 &&
        acmDriverAddA(&hDriverId, hModule, driverProc, 0, ACM_DRIVERADDF_FUNCTION) == MMSYSERR_NOERROR &&
        acmDriverOpen(&hDriver, hDriverId, 0) == MMSYSERR_NOERROR)
        return true;
    hDriver = nullptr;
    Release();
    return false;
}

void AcmCodecDriver::Release()
{
    if (hDriver != nullptr)
        acmDriverClose(hDriver, 0);
    hDriver = nullptr;
    if (hDriverId != nullptr)
        acmDriverRemove(hDriverId, 0);
    hDriverId = nullptr;
    if (hModule != nullptr)
        FreeLibrary(hModule);
    hModule = nullptr;
}
