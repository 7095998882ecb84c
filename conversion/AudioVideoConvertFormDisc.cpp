// The DVD button: a VCD/SVCD folder's files or a DVD's titles.
#include "AudioVideoConvertForm.h"

#include "ConversionProfileKeys.h"
#include "ConversionResource.h"
#include "CutlaneDevices.h"
#include "DvdTitleReader.h"
#include "VideoCdFolder.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>

namespace {

const UINT kDvdBrowseFlags = 0x255;

}  // namespace

void CAudioVideoConvertForm::OnChooseDvdFolder()
{
    CWinApp* app = AfxGetApp();
    const CString start = app != nullptr ? app->GetProfileString(kKorSettingsSection, kConvertDvdPathKey, "")
                                         : CString();
    CString folder;
    if (CKORFileTool::BrowseForFolder(LoadModuleString(IDS_CONVERT_CHOOSE_DVD), start, folder, m_hWnd,
                                      kDvdBrowseFlags)) {
        m_dvdFolder = folder;
        Invalidate();
        UpdateWindow();
        // Posting lets this handler return before the reading starts. OnReadDiscFolder takes the
        // folder from m_dvdFolder, so the field has to be set before this call.
        PostMessage(WM_CONVERT_READ_DISC_FOLDER);
    }
    EnableFitTo();
}

LRESULT CAudioVideoConvertForm::OnReadDiscFolder(WPARAM, LPARAM)
{
    ReadDiscFolder(m_dvdFolder);
    return 0;
}

// A Video CD is tried first and a DVD only when FindVideoCdFiles returns nothing. An empty or
// missing folder leaves the list as it was.
void CAudioVideoConvertForm::ReadDiscFolder(const CString& folder)
{
    m_dvdFolder = folder;
    CWaitCursor wait;
    if (folder.IsEmpty() || !FileExists(folder))
        return;
    const std::vector<CString> files = FindVideoCdFiles(folder);
    if (!files.empty()) {
        m_entries.RemoveAll();
        m_currentEntry = nullptr;
        // Video CD files become plain file entries, so the disc flag must be off before FillList
        // hands it to the row builder.
        m_listHoldsDisc = false;
        CStringArray paths;
        for (const CString& file : files)
            paths.Add(file);
        m_entries.AddFiles(paths);
        FillList();
        return;
    }
    // This return comes before the path is stored and before any entry changes, so the present
    // list stays usable.
    if (Cutlane::CheckDvdProtection(folder) == 1 && !IsDvdTitleReaderPresent()) {
        AfxMessageBox(IDS_CONVERT_DVD_PROTECTED);
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kKorSettingsSection, kConvertDvdPathKey, folder);
    m_player.Stop();
    m_player.OpenFile("");
    if (!m_listHoldsDisc) {
        m_entries.RemoveAll();
        m_previewTitle = -1;
        m_listHoldsDisc = true;
    }
    m_currentEntry = nullptr;
    m_entries.LoadDisc(folder);
    FillList();
    // FillList overwrites the flag with the builder's result; setting it again keeps the page in
    // disc mode whatever came back.
    m_listHoldsDisc = true;
}
