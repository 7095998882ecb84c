// The source and the destination: scanning a disc or folder, a disc
// inserted, an unwritable destination refused.
#include "ConvertDvdForm2.h"
#include "ConvertDvdForm2Timers.h"

#include "ExtractPageHost.h"
#include "ExtractPageResource.h"
#include "ExtractScanResource.h"

#include <ConversionProfileKeys.h>
#include <KorAppHelpers.h>
#include <KorBrowseForFilesDlg.h>
#include <KorCurrentDialogScope.h>

#include <dbt.h>

namespace {

const char kRegionMismatch[] = "DVD reading is not possible! The DVD drive regional code setting does not match the "
                               "regional code of the DVD medium.";
// The folder that the file chooser remembers.
const UINT kFileChooserNumber = 310;
// A pause in the typing of a source path after which it is scanned.
const UINT kSourceTypingPauseMs = 1500;

}  // namespace

void CConvertDvdForm2::OnSourceEditChange()
{
    if (m_settingText)
        return;
    m_sourceTyped = true;
    SetTimer(kSourceTypingTimer, kSourceTypingPauseMs, nullptr);
}

void CConvertDvdForm2::ScanTypedSource()
{
    if (!m_sourceTyped)
        return;
    m_sourceTyped = false;
    KillTimer(kSourceTypingTimer);
    OnSourceChanged();
}

void CConvertDvdForm2::OnEnter()
{
    if (::GetFocus() == m_sourceEdit.GetSafeHwnd())
        ScanTypedSource();
}

LRESULT CConvertDvdForm2::OnBrowsed(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<CKOREditFileOrFolder*>(wParam) == &m_sourceEdit)
        ScanTypedSource();
    return 0;
}

bool CConvertDvdForm2::OnSourceTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kSourceTypingTimer)
        return false;
    ScanTypedSource();
    return true;
}

void CConvertDvdForm2::OnDestinationEditChange()
{
    if (!m_settingText)
        OnDestinationChanged();
}

void CConvertDvdForm2::SetEditText(CEdit& edit, const CString& text)
{
    m_settingText = true;
    edit.SetWindowText(KorFolderWithoutTrailingBackslash(text));
    m_settingText = false;
}

void CConvertDvdForm2::OnSourceChanged()
{
    if (IsRunning() || GetSafeHwnd() == nullptr)
        return;
    UpdateData(TRUE);
    if (!m_initialised) {
        ChooseFiles();
        return;
    }
    if (m_sourcePath.IsEmpty())
        return;
    const HRESULT hr = m_titles.ScanDisc(m_sourcePath);
    if (SUCCEEDED(hr)) {
        WriteSetting(kExtractSourceKey, m_sourcePath);
        m_readingPath = ExtractReadingPath(m_sourcePath);
        m_discName = ExtractDiscName(m_readingPath, m_systemDrives);
        RefreshTitleGrid();
        Invalidate();
        const CConvertInfoOld* entry = m_titles.GetFirstEntry();
        if (entry != nullptr)
            m_player.OpenDisc(m_sourcePath, ExtractLongestTitle(entry->m_titles), -1, -1, -1);
        return;
    }
    // The list is empty after a failed scan: so is the grid.
    ClearTitleGrid();
    Invalidate();
    if (hr == E_ACCESSDENIED)
        AfxMessageBox(kRegionMismatch, MB_ICONERROR);
    else
        AfxMessageBox(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
}

void CConvertDvdForm2::ChooseFiles()
{
    CKorBrowseForFilesDlg chooser(this, LoadModuleString(IDS_EXTRACT_FILE_FILTER), kFileChooserNumber);
    if (KorDoModalAsCurrent(chooser) != IDOK)
        return;
    m_titles.AddFileEntries(chooser.m_arrResult);
    RefreshTitleGrid();
}

void CConvertDvdForm2::OnDestinationChanged()
{
    if (IsRunning()) {
        SetEditText(m_destinationEdit, m_settings.destination);
        return;
    }
    const CString previous = m_settings.destination;
    UpdateData(TRUE);
    if (!ExtractIsWritableDestination(m_settings.destination, m_systemDrives)) {
        AfxMessageBox(IDS_EXTRACT_UNWRITABLE_DESTINATION, MB_ICONERROR);
        m_settings.destination = previous;
        SetEditText(m_destinationEdit, previous);
        m_destinationEdit.OnBrowse();
    }
    WriteSetting(kExtractDestinationKey, m_settings.destination);
}

void CConvertDvdForm2::OnDeviceChangeMessage(WPARAM wParam, LPARAM)
{
    if (wParam != DBT_DEVICEARRIVAL || !m_initialised)
        return;
    const IExtractPageHost* host = ExtractGetPageHost();
    if (host != nullptr && host->IsDiscBusy())
        return;
    OnSourceChanged();
}
