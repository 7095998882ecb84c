// An ACM codec module registered as a driver of this process only: its
// "DriverProc" is added as a function driver and opened.
#pragma once

#include <afx.h>
#include <mmreg.h>
#include <msacm.h>

struct AcmCodecDriver
{
    AcmCodecDriver() = default;
    ~AcmCodecDriver() { Release(); }
    AcmCodecDriver(const AcmCodecDriver&) = delete;
    AcmCodecDriver& operator=(const AcmCodecDriver&) = delete;

    // Loads the module of that file name from the program's folder, adds its
    // driver procedure and opens the driver; true when it is open. When the
    // add or the open fails, a driver added before is removed before the
    // module is freed.
    bool Register(LPCSTR lpszModule);
    // Closes, removes and frees what is set, in that order.
    void Release();

    HACMDRIVERID hDriverId = nullptr;
    HACMDRIVER hDriver = nullptr;
    HMODULE hModule = nullptr;
};
