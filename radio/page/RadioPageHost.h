// What the radio page asks of the application: its radio state for the
// notification-area menu, the notification icon and tip, the main window's
// caption and quit question, the page switch and the open route for
// playlists. The application object answers; without one (tests that make
// the page alone) RadioGetPageHost gives null and the page keeps to itself.
#pragma once

#include <RadioState.h>
#include <afxwin.h>

class IRadioPageHost
{
public:
    // A RadioState.
    virtual int GetRadioState() const = 0;
    virtual void SetRadioState(int state) = 0;
    // The recording icon (true) or the program's icon in the notification area.
    virtual void SetTrayRecordingIcon(bool bRecording) = 0;
    // The notification icon's tip (at most 127 characters are kept).
    virtual void SetTrayTip(LPCSTR lpszTip) = 0;
    virtual CString GetAppTitle() const = 0;
    // The question the main window asks before it closes; empty asks nothing.
    virtual void SetQuitQuestion(LPCSTR lpszText) = 0;
    virtual HRESULT SwitchToView(int nView) = 0;
    // Switches to the radio page, which imports the playlist and plays it.
    virtual void OpenFileInRadioView(LPCSTR lpszPath) = 0;
    // The background of selected list rows.
    virtual COLORREF GetSelectionColour() const = 0;
    // The Bandwidth setting in Kbit/s.
    virtual int GetBandwidth() const = 0;

protected:
    ~IRadioPageHost() = default;
};

// The running application's radio services, or null.
inline IRadioPageHost* RadioGetPageHost()
{
    return dynamic_cast<IRadioPageHost*>(AfxGetApp());
}
