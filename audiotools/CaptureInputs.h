// The capture page's input list as the recorder reports it: one row per
// source of every device that may record, the system's sound mapper left
// out when real devices are there too.
#pragma once

#include <afx.h>

#include <NctAudio.h>

#include <vector>

struct CaptureInputRow
{
    CString strText;  // device name, " - ", source name
    DWORD dwData;     // (device << 16) | source
};

struct CaptureInputList
{
    std::vector<CaptureInputRow> rows;
    // The row of the source that is selected now (the last one wins); 0 when none is.
    int nSelectedRow = 0;
    // Devices the recorder reports, listed or not.
    int nDeviceCount = 0;
};

// The system's mapper device ("Microsoft Sound Mapper", "Microsoft Soundmapper").
bool IsCaptureSoundMapper(const CString& deviceName);
// Reads every device and source, tracing each; a failing call raises the COM error.
CaptureInputList ReadCaptureInputs(IAudioRecord2& recorder);

inline LONG CaptureInputDevice(DWORD dwData)
{
    return static_cast<LONG>(dwData >> 16);
}
inline LONG CaptureInputSource(DWORD dwData)
{
    return static_cast<LONG>(dwData & 0xFFFF);
}
