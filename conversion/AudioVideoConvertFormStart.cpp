// Start: the destination checked, the jobs built from device profile 9 and
// the page's choices, the run behind the modal progress dialog.
#include "AudioVideoConvertForm.h"

#include "ConversionJobBuilder.h"
#include "ConversionResource.h"
#include "ConvertPageHost.h"
#include "DSGTask.h"
#include "DSGTaskProgressDlg.h"
#include "EncoderProfileStore.h"
#include "PortablePlayerRenaming.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorCurrentDialogScope.h>

namespace {

const long kDeviceProfile = 9;

// Reads the value stored with the selected item, not the row number. GetCurSel gives -1 (CB_ERR)
// when nothing is selected, and then the caller's fallback stands.
DWORD SelectedData(CComboBox& combo, DWORD fallback)
{
    const int selection = combo.GetCurSel();
    return selection >= 0 ? static_cast<DWORD>(combo.GetItemData(selection)) : fallback;
}

}  // namespace

// Each failed check returns before the preview is stopped or the encoder's job list is touched.
void CAudioVideoConvertForm::OnStart()
{
    if (!UpdateData(TRUE))
        return;
    if (m_entries.entries.IsEmpty()) {
        AfxMessageBox(IDS_CONVERT_NO_INPUT);
        return;
    }
    if (m_destinationFolder.IsEmpty()) {
        AfxMessageBox(IDS_CONVERT_NO_TARGET);
        m_destinationEdit.SetFocus();
        return;
    }
    // CreateFolderPath gets a copy, so m_destinationFolder, which Choices() reads later, stays as
    // UpdateData delivered it.
    CString folder = m_destinationFolder;
    if (!CKORFileTool::CreateFolderPath(folder)) {
        AfxMessageBox(IDS_CONVERT_FOLDER_FAILED);
        return;
    }
    m_player.Stop();
    m_player.OpenFile("");
    StartConversion();
}

// A fresh ConversionChoices supplies the fallbacks: without a selection the screen size stays
// 0xF00140, which is 320 x 240, and the quality stays 2.
ConversionChoices CAudioVideoConvertForm::Choices()
{
    ConversionChoices choices;
    choices.destinationFolder = m_destinationFolder;
    choices.screenSize = SelectedData(m_screenSizeCombo, choices.screenSize);
    choices.quality = static_cast<int>(SelectedData(m_qualityCombo, static_cast<DWORD>(choices.quality)));
    choices.stretchBorders = m_stretchBorders;
    choices.videoCodec = m_videoCodec;
    choices.uniqueNames = m_uniqueNames;
    return choices;
}

// The settings are changed inside the store's own profile object, so nothing here may delete the
// result. The leading :: is needed because this member hides the free function of the same name.
CDSLibBEProfile* CAudioVideoConvertForm::BuildFormatSettings()
{
    return ::BuildFormatSettings(m_profileStore->FindDeviceProfile(kDeviceProfile), Choices());
}

HRESULT CAudioVideoConvertForm::BuildEncoderJobs(CDSLibBEProfile* pSettings)
{
    CWaitCursor wait;
    m_refusedJobs.clear();
    return ::BuildEncoderJobs(pSettings, m_entries, Choices(), *m_encoder, &m_refusedJobs);
}

// Gives E_FAIL without a profile, 1 when there is nothing to run and 0 after a run. Both 1 and 0
// pass SUCCEEDED, so a caller must compare the value itself.
HRESULT CAudioVideoConvertForm::StartConversion()
{
    // Refused while a run lasts: its jobs stay.
    m_encoder->RemoveAllJobs();
    CDSLibBEProfile* profile = BuildFormatSettings();
    if (profile == nullptr)
        return E_FAIL;
    // Its one failure, null settings, is excluded above; what matters from here on is the job
    // count and m_refusedJobs.
    BuildEncoderJobs(profile);
    const long jobs = m_encoder->GetJobCount();
    if (!m_refusedJobs.empty()) {
        CString names;
        for (const CString& name : m_refusedJobs)
            names += "\n" + name;
        CString text;
        text.Format(LoadModuleString(IDS_CONVERT_JOBS_REFUSED), static_cast<LPCSTR>(names));
        AfxMessageBox(text, MB_ICONWARNING);
    }
    if (jobs == 0) {
        // With refusals the box above has already told the user why nothing runs.
        if (m_refusedJobs.empty())
            AfxMessageBox(IDS_CONVERT_NO_MOVIE, MB_ICONWARNING);
        return 1;
    }

    IConvertPageHost* host = ConvertGetPageHost();
    // Held until the function returns, so the claim also covers the renaming after the dialog.
    const CKorBusyClaim busy(host != nullptr ? &host->ConvertBusyClaims() : nullptr);
    CDSGTaskProgressDlg dialog(GetParent());
    dialog.SetIconInsteadOfHeader(true);
    dialog.SetTargetFolder(m_destinationFolder);
    dialog.SetTitle(LoadModuleString(IDS_CONVERT_ENCODING));
    CString description;
    if (jobs == 1)
        description = LoadModuleString(IDS_CONVERT_ONE_JOB);
    else
        description.Format(LoadModuleString(IDS_CONVERT_JOBS), static_cast<int>(jobs));
    dialog.AddTask(new CDSGTask(m_encoder.get()), 100, LoadModuleString(IDS_CONVERT_ENCODING), description);
    const CString portableFolder = PortablePlayerFolder(profile, m_destinationFolder);
    KorDoModalAsCurrent(dialog);
    if (!portableFolder.IsEmpty() && m_renameCheck.GetCheck() == BST_CHECKED)
        RenameForPortablePlayer(portableFolder);
    return 0;
}
