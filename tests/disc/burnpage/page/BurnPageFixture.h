// The recording page in a frame of its own under the X server, over an
// application whose profile lives under a registry key of its own, which
// answers the page's message boxes and its disc-page questions. Two virtual
// recorders in fresh folders: recorder 0 (address 1, 0, 0, 0) holds a blank
// CD-R, recorder 1 (1, 0, 1, 0) a blank DVD-R.
#pragma once

#include "CDBurnForm.h"
#include "CDBurnFormResource.h"
#include "DiscPageHost.h"

#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class BurnPageTestApp : public PageTestApp, public IDiscPageHost
{
public:
    BurnPageTestApp() : PageTestApp("Bravik Burn Page Test") {}

    bool IsDiscBusy() const override { return discBusy; }
    void SetDiscBusy(bool busy) override { discBusy = busy; }
    bool GetUseBUP() const override { return useBUP; }
    void SetUseBUP(bool use) override { useBUP = use; }
    int GetCDTrackPregap() const override { return pregap; }
    void SetCDTrackPregap(int seconds) override { pregap = seconds; }
    COLORREF GetLabelTextColour() const override { return RGB(0, 0, 128); }
    COLORREF GetChartGridColour() const override { return RGB(0, 128, 0); }
    HRESULT SwitchToView(int nView) override
    {
        switchedTo = nView;
        return S_OK;
    }
    // The box is seen by onMessage before it is answered.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override
    {
        if (onMessage)
            onMessage(lpszPrompt);
        return PageTestApp::DoMessageBox(lpszPrompt, nType, nIDPrompt);
    }

    bool discBusy = false;
    bool useBUP = true;
    int pregap = 2;
    int switchedTo = -1;
    std::function<void(LPCSTR)> onMessage;
};

// The recorders' SCSI addresses.
constexpr BYTE kCdRecorder[4] = {1, 0, 0, 0};
constexpr BYTE kDvdRecorder[4] = {1, 0, 1, 0};

class BurnPageTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CCDBurnForm& MakePage();
    static void Pump() { testsupport::PumpPending(); }
    void PutDisc(int index, int mediaType, const char* status, unsigned long long capacity);
    CString RecorderFolder(int index) const;

    CComboBox& Combo(UINT id) { return *static_cast<CComboBox*>(page->GetDlgItem(id)); }
    bool Shown(UINT id) { return page->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    bool Enabled(UINT id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    void Click(UINT id) { page->GetDlgItem(id)->SendMessage(BM_CLICK); }
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }
    void ChooseWriter(int row);
    // The writer combo's row of the recorder at the address; -1 when none.
    int WriterRow(const BYTE address[4]);
    // A click on the toolbar's button of the command, as the mouse gives it.
    void PressToolbarButton(UINT command);
    // The control's place shows what a fresh paint of the whole page shows there.
    void ExpectDrawnAsAfresh(UINT id);
    // The texts of the speed combo, blank-separated.
    std::string SpeedLabels(CComboBox& combo);
    // The file names of the compilation, blank-separated.
    std::string Names();
    void Add(std::initializer_list<CString> paths);
    void SelectRows(std::initializer_list<int> rows);

    BurnPageTestApp app;
    testsupport::TempFolder folder;
    CWnd frame;
    CCDBurnForm* page = nullptr;
};
