// The disc copy page in a frame of its own under the X server, over an
// application that answers the page's message boxes and keeps the disc-busy
// flag. Two virtual recorders serve the device list and the disc-copy
// engine: recorder 0 (address 1, 0, 0, 0) and recorder 1 (1, 0, 1, 0); each
// test puts the discs it needs into them.
#pragma once

#include "CDCopyForm.h"
#include "CDCopyFormResource.h"
#include "DiscPageHost.h"

#include "support/PageTestApp.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

class CopyPageTestApp : public PageTestApp, public IDiscPageHost
{
public:
    CopyPageTestApp() : PageTestApp("Bravik Disc Copy Page Test") {}

    // Calls onMessage (when set) with the text before answering.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    bool IsDiscBusy() const override { return busy; }
    void SetDiscBusy(bool value) override { busy = value; }
    bool GetUseBUP() const override { return true; }
    void SetUseBUP(bool) override {}
    int GetCDTrackPregap() const override { return 2; }
    void SetCDTrackPregap(int) override {}
    COLORREF GetLabelTextColour() const override { return RGB(0x24, 0x46, 0x6A); }
    COLORREF GetChartGridColour() const override { return RGB(0, 128, 0); }
    HRESULT SwitchToView(int) override { return S_OK; }

    bool busy = false;
    std::vector<bool> busyAtMessage;
    std::function<void(const CString&)> onMessage;
};

class CopyPageTest : public testing::Test
{
protected:
    static constexpr unsigned long long kCdCapacity = 737280000;

    void SetUp() override;
    void TearDown() override;

    CCDCopyForm& MakePage();
    void DestroyPage();
    // Chooses recorders as source and destination, as the user does.
    void ChooseDrives(int source, int destination);
    void Start();
    // The page as the screen shows it, saved among the test artefacts.
    void SavePicture(LPCSTR name);

    CString RecorderFolder(int index) const;
    CString DiscFile(int index, LPCSTR name) const { return RecorderFolder(index) + "\\" + name; }
    // [Disc] of the recorder, with the image bytes ("disc.iso") when given.
    void PutDisc(int index, int mediaType, LPCSTR status, bool erasable, const std::string& iso = std::string());
    void RemoveDisc(int index);
    // A small ISO 9660 image made by xorriso from a folder of two files.
    static const std::string& DataDiscImage();
    bool Enabled(UINT id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    bool Checked(UINT id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

    CopyPageTestApp app;
    testsupport::TempFolder folder;
    CString imagePath;
    CWnd frame;
    CCDCopyForm* page = nullptr;
};
