// The conversion page in a frame of its own under the X server, over an
// application whose profile lives under a registry key of its own and which
// answers the page's message boxes and metadata requests itself. As the
// application context it keeps the current dialog and answers neutrally
// otherwise (no company, no data folder name, an unrestricted user).
#pragma once

#include "AudioVideoConvertForm.h"
#include "ConvertPageHost.h"
#include "DSGTaskProgressDlg.h"

#include "support/NeutralAppContext.h"
#include "support/PageTestApp.h"
#include "support/TempFolder.h"
#include "support/ThreadPump.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class ConvertPageTestApp : public PageTestApp, public IConvertPageHost, public testsupport::NeutralAppContext
{
public:
    ConvertPageTestApp() : PageTestApp("Bravik Convert Page Test") {}

    bool EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment) override;
    CKorBusyClaims& ConvertBusyClaims() override { return convertBusy; }

    CKorBusyClaims convertBusy;

    // The metadata requests: the texts shown; OK with the texts below when set.
    std::vector<CString> metaShown;
    bool metaOk = false;
    CString metaArtist, metaTitle, metaComment;
};

class ConvertPageTest : public testing::Test
{
protected:
    ~ConvertPageTest() override;

    // The page made and initialised after the settings are written.
    CAudioVideoConvertForm& MakePage(int videoCodec = 0);
    // A test medium's path.
    static CString Media(LPCSTR name);

    static void Pump() { testsupport::PumpPending(); }

    // A list notification as the list sends it to the page.
    void SendListNotify(UINT code, int row, int column = 0, CPoint point = CPoint(0, 0));
    void SendListKey(WORD key);
    void SelectRows(const std::vector<int>& rows);
    void Command(UINT id);
    // Added as the page adds the files chosen in its file chooser.
    void AddFiles(std::initializer_list<CString> paths);
    int RowCount() { return page->GetList().GetItemCount(); }
    CString CellText(int row, int column) { return page->GetList().GetItemText(row, column); }
    size_t EntryCount() { return static_cast<size_t>(page->GetEntries().entries.GetCount()); }
    CConvertInfo* Entry(size_t index);

    // Presses Start; drive is called every 100 ms while the progress dialog
    // is open, and the system's message boxes that it shows are answered
    // with Yes (or OK) and their texts kept in boxes. True when the dialog opened.
    bool StartAndDrive(const std::function<void(CDSGTaskProgressDlg& dialog)>& drive);
    std::vector<CString> boxes;

    ConvertPageTestApp app;
    testsupport::TempFolder folder;
    CWnd frame;
    CAudioVideoConvertForm* page = nullptr;
};
