// An application for the disc page tests: it answers the pages' message
// boxes (also the questions that tasks ask through the progress dialog) and
// keeps the disc-busy flag, the settings the pages read and, as the
// application context, the current dialog (its other answers are neutral).
#pragma once

#include "DiscPageHost.h"

#include "support/NeutralAppContext.h"
#include "support/PageTestApp.h"

class DiscPageTestApp : public PageTestApp, public IDiscPageHost, public testsupport::NeutralAppContext
{
public:
    DiscPageTestApp() : PageTestApp("Bravik Disc Page Test") {}

    bool IsDiscBusy() const override { return busy; }
    void SetDiscBusy(bool value) override { busy = value; }
    bool GetUseBUP() const override { return true; }
    void SetUseBUP(bool) override {}
    int GetCDTrackPregap() const override { return 2; }
    void SetCDTrackPregap(int) override {}
    COLORREF GetLabelTextColour() const override { return RGB(0, 0, 0); }
    COLORREF GetChartGridColour() const override { return RGB(0, 128, 0); }
    HRESULT SwitchToView(int) override { return S_OK; }

    // Also notes the thread that showed the box.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        messageThread = GetCurrentThreadId();
        return PageTestApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }

    bool busy = false;
    DWORD messageThread = 0;
};

// A window that counts the progress dialog's end messages.
class DialogOwner : public CWnd
{
public:
    bool Create();
    int finished = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
