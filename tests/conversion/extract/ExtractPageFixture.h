// The extraction page in a frame of its own under the X server, over an
// application whose profile lives under a registry key of its own, which
// answers the page's message boxes itself and says that LAME is present.
#pragma once

#include "ConvertDVD/ConvertDvdForm2.h"
#include "ConvertDVD/ExtractPageHost.h"

#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <KorSystemDialogs.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class ExtractPageTestApp : public PageTestApp, public IExtractPageHost
{
public:
    ExtractPageTestApp() : PageTestApp("Bravik Extract Page Test") {}

    bool IsDiscBusy() const override { return discBusy; }
    CKorBusyClaims& ConvertBusyClaims() override { return convertBusy; }
    bool HasAcmMp3Codec() const override { return false; }
    bool HasLameEncoder() const override { return true; }

    bool discBusy = false;
    CKorBusyClaims convertBusy;
};

// Folder browsers asked are counted and cancelled.
class CancellingDialogs : public IKorSystemDialogs
{
public:
    bool BrowseForFolder(const KorFolderRequest& request, CString&) override
    {
        folderRequests.push_back(request);
        return false;
    }
    bool GetFileName(const KorFileRequest&, CString&) override { return false; }
    std::vector<KorFolderRequest> folderRequests;
};

class ExtractPageTest : public testing::Test
{
protected:
    ~ExtractPageTest() override;

    // The page made and initialised after the destination and the CDDB server are written.
    CConvertDvdForm2& MakePage(unsigned short cddbPort = 0);
    // A test medium's path.
    static CString Media(LPCSTR name);
    static void Pump() { testsupport::PumpPending(); }
    static bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs)
    {
        return testsupport::PumpUntil(condition, timeoutMs);
    }

    // Typed into the source edit, then the focus leaves it: the page scans it.
    void ChooseSource(const CString& path);
    // Typed into the destination edit, then the focus leaves it: the page checks it.
    void ChooseDestination(const CString& path);
    // The title groups of the grid, and a title's chapter items.
    int TitleCount();
    CCheckBoxGroupCustom* Title(int index);
    CCheckBoxPropCustom* Chapter(int title, int chapter);
    CString RowValue(CBCGProp* row);
    // A chapter's check box clicked as the grid reports it.
    void ClickChapter(int title, int chapter, bool checked);
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }
    std::string Messages() const { return app.Messages(); }
    // "&Convert", then messages until the run went idle again.
    bool ConvertAndWait(DWORD timeoutMs);

    ExtractPageTestApp app;
    testsupport::TempFolder folder;
    CString destination;
    CWnd frame;
    CConvertDvdForm2* page = nullptr;
};
