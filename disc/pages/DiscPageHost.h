// What the disc pages ask of the application: the flag that keeps two disc
// operations from running at once, the buffer-underrun and pregap settings,
// the colours of the labels and of the rate chart's grid and the switch to
// another page. The application object answers; without one the pages see
// defaults and keep the flag to themselves.
#pragma once

#include <afxwin.h>

class IDiscPageHost
{
public:
    // A recording, erase or copy runs.
    virtual bool IsDiscBusy() const = 0;
    virtual void SetDiscBusy(bool busy) = 0;
    virtual bool GetUseBUP() const = 0;
    virtual void SetUseBUP(bool use) = 0;
    virtual int GetCDTrackPregap() const = 0;
    virtual void SetCDTrackPregap(int seconds) = 0;
    virtual COLORREF GetLabelTextColour() const = 0;
    virtual COLORREF GetChartGridColour() const = 0;
    virtual HRESULT SwitchToView(int nView) = 0;

protected:
    ~IDiscPageHost() = default;
};

// The running application's disc page host, or null.
IDiscPageHost* DiscGetPageHost();
