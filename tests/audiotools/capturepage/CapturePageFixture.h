// The capture page in a frame of its own, over an application that answers
// its message boxes, records the task pane's bottom pictures, and keeps its
// profile under a key of its own. The recorder plays a 1 kHz test tone; the
// page's clock is the fixture's.
#pragma once

#include <CaptureForm.h>
#include <AudioToolsHost.h>

#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CapturePageTestApp : public PageTestApp, public IAudioToolsHost
{
public:
    CapturePageTestApp() : PageTestApp("Bravik Capture Page Test") {}

    bool HasAcmMp3Codec() const override { return false; }
    bool HasLameEncoder() const override { return true; }
    CKorBusyClaims& ConvertBusyClaims() override { return busy; }
    COLORREF GetControlBackColour() const override { return 0xF0F0F0; }
    void ShowTaskPaneBottomPicture(UINT nBitmapId) override { pictures.push_back(nBitmapId); }
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        busyAtMessages.push_back(busy.IsBusy());
        return PageTestApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }

    std::vector<UINT> pictures;
    // The claims that the main window's close checks, and whether one lasted at each message box.
    CKorBusyClaims busy;
    std::vector<bool> busyAtMessages;
};

class CapturePageTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Chooses a row of the format list as the user does.
    void SelectFormat(int row);
    CString EditText(UINT id);
    bool IsShown(UINT id);
    void Later(double seconds);

    CapturePageTestApp app;
    testsupport::TempFolder folder;
    CWnd frame;
    CCaptureForm* page = nullptr;
    COleDateTime now = COleDateTime(2026, 3, 14, 12, 0, 0);
};

// ffmpeg's mean volume of a file in dB of full scale; NaN when it cannot tell.
double MeanVolumeDb(LPCSTR path);
