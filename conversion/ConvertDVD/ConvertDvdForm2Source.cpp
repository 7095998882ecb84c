// The source and the destination: scanning a disc or folder, a disc
// inserted, an unwritable destination refused.
#include "ConvertDvdForm2.h"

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

}  // namespace

void CConvertDvdForm2::OnSourceChanged()
{
    ScanSource(CConvertInfoListOld::Messages::Shown);
}

bool CConvertDvdForm2::ScanSource(CConvertInfoListOld::Messages messages)
{
    if (IsRunning() || GetSafeHwnd() == nullptr)
        return false;
    UpdateData(TRUE);
    if (!m_initialised) {
        ChooseFiles();
        return false;
    }
    if (m_sourcePath.IsEmpty())
        return false;
    const HRESULT hr = m_titles.ScanDisc(m_sourcePath, messages);
    const CConvertInfoOld* entry = m_titles.GetFirstEntry();
    if (SUCCEEDED(hr) && entry != nullptr) {
        WriteSetting(kExtractSourceKey, m_sourcePath);
        m_readingPath = ExtractReadingPath(m_sourcePath);
        m_discName = ExtractDiscName(m_readingPath, m_systemDrives);
        RefreshTitleGrid();
        RepaintWithChildren();
        m_player.OpenDisc(m_sourcePath, ExtractLongestTitle(entry->m_titles), -1, -1, -1);
        return true;
    }
    // The list is empty after a failed scan: so is the grid. A scan that
    // succeeded without a disc has told the user why.
    ClearTitleGrid();
    RepaintWithChildren();
    if (SUCCEEDED(hr) || messages == CConvertInfoListOld::Messages::Silent)
        return false;
    if (hr == E_ACCESSDENIED)
        AfxMessageBox(kRegionMismatch, MB_ICONERROR);
    else
        AfxMessageBox(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
    return false;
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
    // A folder chosen in the browser is checked as a typed one.
    CheckTypedDestination();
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
