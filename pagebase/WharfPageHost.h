// What every feature page asks of the application: the header's colours, the
// about box and the help. The application object answers; without one a page
// keeps default colours and its about and help commands do nothing.
#pragma once

#include <afxwin.h>
#include <KorGdiPlus.h>

class IWharfPageHost
{
public:
    virtual COLORREF GetHeaderTextColour() const = 0;
    virtual Gdiplus::ARGB GetHeaderGradientColour() const = 0;
    // The page's own about box (the maker's link and logo), modal.
    virtual void ShowPageAbout(CWnd* pParent) = 0;
    virtual void ShowHelp() = 0;
    // While the application starts, the main window may show already, but a
    // page's set-up still waits for the message loop: what shows is painted first.
    virtual bool IsStarting() const = 0;

protected:
    ~IWharfPageHost() = default;
};

// The running application's page host, or null.
IWharfPageHost* WharfGetPageHost();
