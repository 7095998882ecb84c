// The extraction page in a frame of its own under the X server, over an
// application whose profile lives under a registry key of its own, which
// answers the page's message boxes itself and says that LAME is present.
#pragma once

#include "ConvertDVD/ConvertDvdForm2.h"
#include "ConvertDVD/ExtractPageHost.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ExtractPageTestApp : public CWinApp, public IExtractPageHost
{
public:
    ExtractPageTestApp();
    ~ExtractPageTestApp() override;

    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    bool IsDiscBusy() const override { return discBusy; }
    bool HasAcmMp3Codec() const override { return false; }
    bool HasLameEncoder() const override { return true; }

    CString m_strCompany;
    bool discBusy = false;
    // The boxes shown: their string ids (0 for a text) and texts.
    std::vector<UINT> messages;
    std::vector<CString> messageTexts;
    std::deque<int> answers;
};

class ExtractPageTest : public testing::Test
{
protected:
    ~ExtractPageTest() override;

    // The page made and initialised after the destination and the CDDB server are written.
    CConvertDvdForm2& MakePage(unsigned short cddbPort = 0);
    // A test medium's path.
    static CString Media(LPCSTR name);
    static void Pump();
    // Pumps messages until the condition holds; false after the time-out.
    static bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs);

    // Typed into the source edit: the page scans it.
    void ChooseSource(const CString& path);
    // The title groups of the grid, and a title's chapter items.
    int TitleCount();
    CCheckBoxGroupCustom* Title(int index);
    CCheckBoxPropCustom* Chapter(int title, int chapter);
    CString RowValue(CBCGProp* row);
    // A chapter's check box clicked as the grid reports it.
    void ClickChapter(int title, int chapter, bool checked);
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }
    // The boxes shown so far, one a line, for failure messages.
    std::string Messages() const;
    // "&Convert", then messages until the run went idle again.
    bool ConvertAndWait(DWORD timeoutMs);

    ExtractPageTestApp app;
    testsupport::TempFolder folder;
    CString destination;
    CWnd frame;
    CConvertDvdForm2* page = nullptr;
};
