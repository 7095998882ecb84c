// What a station that plays or records needs of the radio page: the window
// that receives its events, where and under which names it records, the
// title filter, the page's station lists and its error messages.
#pragma once

#include <afx.h>

class CDSLibHttpRadio2;
class StationInfo;

class StationPage
{
public:
    virtual ~StationPage() = default;

    virtual HWND GetEventWindow() = 0;
    // The folder that recordings go into.
    virtual CString GetMusicFolder() = 0;
    // The settings' file-name pattern (%S the station's file name).
    virtual CString GetPathPattern() = 0;
    // Hands the title filter's rules to the driver.
    virtual void ApplyTitleFilter(CDSLibHttpRadio2& driver) = 0;
    // The station that plays, at most one; null for none.
    virtual StationInfo* GetPlayingStation() = 0;
    virtual void SetPlayingStation(StationInfo* station) = 0;
    virtual void AddRecordingStation(StationInfo& station) = 0;
    // Shows the message of the string table entry with the error icon.
    virtual void ShowError(UINT messageId) = 0;
};
