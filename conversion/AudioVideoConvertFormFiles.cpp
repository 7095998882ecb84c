// Adding, dropping and removing files, and the hidden size choosers.
#include "AudioVideoConvertForm.h"

#include "ConversionProfileKeys.h"
#include "ConversionResource.h"
#include "ConvertPageRules.h"

#include <KorAppHelpers.h>
#include <KorBrowseForFilesDlg.h>
#include <KorCurrentDialogScope.h>
#include <KorTrace.h>

namespace {

const UINT kAddFilesFolderNumber = 163;

// The stored setting wins; the resource string serves when there is no such value or no
// application object.
CString SupportedFormats()
{
    const CString fallback = LoadModuleString(IDS_CONVERT_SUPPORTED_FORMATS);
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(kKorSettingsSection, kConvertSupportedFormatsKey, fallback)
                          : fallback;
}

// Handlers run from inside this loop, so page state may have changed when it returns. It ends as
// soon as the queue is empty.
void ProcessPendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

BOOL CAudioVideoConvertForm::IsSupportedMediaFile(LPVOID, LPCSTR lpszPath)
{
    return IsSupportedMediaFileOf(lpszPath, SupportedFormats()) ? TRUE : FALSE;
}

// The current entry is cleared with the entries because HandlePreviewNotify dereferences it. The
// preview title goes back to -1 so that a click on the next disc's first title isn't taken for one
// already open.
void CAudioVideoConvertForm::ForgetDisc()
{
    m_entries.RemoveAll();
    m_currentEntry = nullptr;
    m_previewTitle = -1;
    m_player.Stop();
    m_player.OpenFile("");
    m_listHoldsDisc = false;
}

// Files and a disc never share the list: a listed disc is dropped first, while listed files stay
// and the new ones join them.
void CAudioVideoConvertForm::AddFiles(const CStringArray& paths)
{
    if (m_listHoldsDisc)
        ForgetDisc();
    m_entries.AddFiles(paths);
    FillList();
}

void CAudioVideoConvertForm::OnAddFiles()
{
    CKorBrowseForFilesDlg dialog(this, SupportedFormats(), kAddFilesFolderNumber);
    if (KorDoModalAsCurrent(dialog) == IDOK) {
        ProcessPendingMessages();
        AddFiles(dialog.m_arrResult);
    }
    EnableFitTo();
}

LRESULT CAudioVideoConvertForm::OnDropFiles(WPARAM wParam, LPARAM)
{
    const auto* target = reinterpret_cast<const CKORFileDropTarget*>(wParam);
    if (target == nullptr || target->m_files.GetSize() == 0)
        return 0;
    CWaitCursor wait;
    CStringArray files;
    files.Copy(target->m_files);
    AddFiles(files);
    return 0;
}

void CAudioVideoConvertForm::OnDelete()
{
    if (m_listHoldsDisc)
        return;
    // Row numbers are gathered first and stay valid through the loop, since only entries are
    // removed there and the control keeps its rows until FillList.
    std::vector<int> rows;
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;)
        rows.push_back(m_list.GetNextSelectedItem(pos));
    if (rows.empty())
        return;
    for (int row : rows) {
        auto* entry = RowEntry(row);
        if (entry == nullptr) {
            TraceHResult(__FILE__, __LINE__, E_POINTER);
            break;
        }
        // Only an entry still in the list is deleted, so a pointer met twice isn't freed twice.
        if (POSITION at = m_entries.entries.Find(entry)) {
            m_entries.entries.RemoveAt(at);
            if (m_currentEntry == entry)
                m_currentEntry = nullptr;
            delete entry;
        }
    }
    // Refilled in every case: the rows of removed entries must not stay.
    FillList();
    UpdateDeleteButton();
    EnableFitTo();
}

void CAudioVideoConvertForm::OnFitToCloseUp()
{
    // Bytes become whole megabytes, the rest dropped: 734003200 / 1048576 = 700. The result is
    // capped below because SplitSizeEntries takes a DWORD.
    const ULONGLONG fitTo = m_fitToCombo.GetSelectedSize() / (1024 * 1024);
    const int current = m_splitSizeCombo.GetCurSel();
    // Read before ResetContent, which discards the item data.
    const DWORD previous = current >= 0 ? static_cast<DWORD>(m_splitSizeCombo.GetItemData(current)) : 0;
    m_splitSizeCombo.ResetContent();
    std::vector<DWORD> values;
    for (const SplitSizeEntry& entry : SplitSizeEntries(static_cast<DWORD>(std::min<ULONGLONG>(fitTo, 0xFFFFFFFF)))) {
        m_splitSizeCombo.SetItemData(m_splitSizeCombo.AddString(entry.text), entry.sizeMB);
        values.push_back(entry.sizeMB);
    }
    // The result is used as a combo index although it was found in values, so the combo must keep
    // the order in which the strings were added.
    m_splitSizeCombo.SetCurSel(ReselectSplitSize(values, previous));
    m_splitSizeCombo.EnableWindow(m_splitSizeCombo.GetCount() > 1);
}
