// The audio conversion page in a frame of its own under the X server, over
// an application whose profile lives under a registry key of its own, which
// answers the page's message boxes and says that LAME is present. The NCT
// objects are the registered stand-ins.
#pragma once

#include "AudioToolsHost.h"
#include "ConvertForm.h"
#include "ConvertFormResource.h"

#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <gtest/gtest.h>

class ConvertPageTestApp : public PageTestApp, public IAudioToolsHost
{
public:
    ConvertPageTestApp() : PageTestApp("Bravik Audio Convert Page Test") {}

    bool HasAcmMp3Codec() const override { return false; }
    bool HasLameEncoder() const override { return true; }
    CKorBusyClaims& ConvertBusyClaims() override { return busy; }
    COLORREF GetControlBackColour() const override { return RGB(255, 255, 255); }
    void ShowTaskPaneBottomPicture(UINT) override {}

    CKorBusyClaims busy;
};

class ConvertPageTest : public testing::Test
{
protected:
    ~ConvertPageTest() override;

    CConvertForm& MakePage();
    static void Pump() { testsupport::PumpPending(); }

    CComboBox& List(UINT id) { return *static_cast<CComboBox*>(page->GetDlgItem(id)); }
    // The item data of the selected row; -1 without a selection.
    int Selected(UINT id);
    // The largest item data of the list.
    int Largest(UINT id);
    bool Shown(UINT id) { return page->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    // Selects the row carrying the value and tells the parent as a user's choice does.
    void Choose(CWnd& parent, UINT id, int value);
    void Click(CWnd& parent, UINT id);
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }
    // Empty files of these names in the folder, added to the page.
    void AddFiles(std::initializer_list<LPCSTR> names);
    std::string Paths();
    void SelectRows(std::initializer_list<int> rows);

    ConvertPageTestApp app;
    testsupport::TempFolder folder;
    CWnd frame;
    CConvertForm* page = nullptr;
};
