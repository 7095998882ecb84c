// The list: its rows, clicks, keys, drop-downs and check boxes, the preview
// of an entry and its metadata.
#include "AudioVideoConvertForm.h"

#include "ConversionResource.h"
#include "ConvertPageHost.h"
#include "ConvertPageRules.h"

#include <BCGCBProInc.h>
#include <IRadioForm.h>
#include <KorAppHelpers.h>
#include <KorContextMenu.h>
#include <KorShellFileUtils.h>
#include <KorTrace.h>

#include <shlwapi.h>

#include <memory>

namespace {

const DWORD kItemTimeFlags = 19;  // hours, minutes, seconds and milliseconds
const int kComboLines = 6;

}  // namespace

// A failed build doesn't end the refill: the rows that m_rows holds are still shown and the
// HRESULT is returned at the end. Callers that delete entries must call this afterwards, as the
// rows carry raw entry pointers.
HRESULT CAudioVideoConvertForm::FillList()
{
    // The selection is kept by position, not by entry. After a removal it falls on whichever row
    // took that place; if row 4 was selected and three rows remain, nothing is reselected.
    const int selected = m_list.GetCurSel();
    m_list.DeleteAllItems();
    // From here on marker notifications are ignored until a row is clicked or played again.
    m_currentEntry = nullptr;
    m_rows.holdsDisc = m_listHoldsDisc;
    const HRESULT hr = BuildConvertListRows(m_entries, m_defaults, m_rows);
    // The flag goes into the builder and comes back, so the builder can change the page's mode.
    m_listHoldsDisc = m_rows.holdsDisc;
    for (size_t i = 0; i < m_rows.rows.size(); ++i) {
        const ConvertListRow& row = m_rows.rows[i];
        const int item = m_list.InsertItem(static_cast<int>(i), row.cells[0].text);
        if (item < 0)
            continue;
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(row.entry));
        for (int column = 0; column < ConvertListColumns; ++column) {
            const ConvertListCell& cell = row.cells[column];
            if (column > 0)
                m_list.SetItemText(item, column, cell.text);
            // A negative check or image means that the cell has none, so 0 is a real value for
            // both.
            if (cell.check >= 0)
                m_list.SetCheckbox(item, column, cell.check);
            if (cell.choices != nullptr)
                m_list.SetComboBox(item, column, cell.choices, kComboLines, cell.choice);
            if (cell.bold)
                m_list.SetBold(item, column);
            if (cell.compactPath)
                m_list.SetCompactPath(item, column);
            if (cell.image >= 0)
                m_list.SetItemImage(item, column, cell.image);
            if (!cell.toolTip.IsEmpty())
                m_list.SetItemToolTipText(item, column, cell.toolTip);
        }
        // Column 2 carries the title and chapter packed into one number, which RowItem splits
        // again.
        if (row.hasCellData)
            m_list.SetCellData(item, 2, row.cellData);
        if (!row.enabled)
            m_list.SetEnabled(item, FALSE);
    }
    if (selected >= 0 && selected < m_list.GetItemCount())
        m_list.SetCurSel(selected);
    return hr;
}

void CAudioVideoConvertForm::UpdateDeleteButton()
{
    std::vector<long> kinds;
    for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos != nullptr;) {
        const auto* entry = RowEntry(m_list.GetNextSelectedItem(pos));
        // A row without an entry is passed on as kind -1 rather than left out, so IsDeleteEnabled
        // sees one kind for each selected row.
        kinds.push_back(entry != nullptr ? entry->kind : -1);
    }
    m_deleteButton.EnableWindow(IsDeleteEnabled(kinds));
}

CConvertInfo* CAudioVideoConvertForm::RowEntry(int row) const
{
    return reinterpret_cast<CConvertInfo*>(m_list.GetCellData(row, 0));
}

// A file comes back as title 0 and chapter -1, so callers can index titles with the result for
// both kinds. After a null return the two numbers may hold rejected values and must not be used.
CConvertInfo* CAudioVideoConvertForm::RowItem(int row, int& title, int& chapter) const
{
    title = -1;
    chapter = -1;
    auto* entry = RowEntry(row);
    if (entry == nullptr)
        return nullptr;
    if (entry->kind == ConvertKindFile) {
        if (entry->titles.empty())
            return nullptr;
        title = 0;
        return entry;
    }
    if (entry->kind != ConvertKindDvd)
        return nullptr;
    SplitConvertCellData(static_cast<DWORD>(m_list.GetCellData(row, 2)), title, chapter);
    // With three titles, 0 to 2 pass. A chapter of -1 passes the next check too, because it stands
    // for the whole title.
    if (title < 0 || title >= static_cast<int>(entry->titles.size()))
        return nullptr;
    if (chapter >= static_cast<int>(entry->titles[title].chapters.size()))
        return nullptr;
    return entry;
}

// Clicking, playing and editing metadata go through here and so ignore disabled rows;
// OnListComboSelection calls RowItem directly and doesn't.
CConvertInfo* CAudioVideoConvertForm::EnabledRowItem(int row, int& title, int& chapter) const
{
    title = -1;
    chapter = -1;
    if (row < 0 || !m_list.GetEnabled(row))
        return nullptr;
    return RowItem(row, title, chapter);
}

void CAudioVideoConvertForm::ShowItemTimes(LONGLONG start, LONGLONG end)
{
    CString text;
    text.Format(LoadModuleString(IDS_CONVERT_ITEM_TIMES),
                static_cast<LPCSTR>(FormatReferenceTime(start, kItemTimeFlags)),
                static_cast<LPCSTR>(FormatReferenceTime(end, kItemTimeFlags)),
                static_cast<LPCSTR>(FormatReferenceTime(end - start, kItemTimeFlags)));
    m_infoLabel.SetText(text + "\n");
    m_infoLabel.UpdateWindow();
}

void CAudioVideoConvertForm::OpenRowInPlayer(int row, CConvertInfo* entry, int title, int chapter)
{
    if (entry->kind == ConvertKindFile) {
        m_player.OpenFile(entry->path);
        return;
    }
    const ConvertTitle& item = entry->titles[title];
    // The stored index is a position in audioIds, while the player wants the id found there. With
    // ids {128, 129}, index 1 gives 129 and index 2 gives -1. Subtitles work the same way.
    const long audio = item.audioIndex >= 0 && item.audioIndex < static_cast<long>(item.audioIds.size())
                           ? item.audioIds[item.audioIndex]
                           : -1;
    const long subtitle = item.subtitleIndex >= 0 && item.subtitleIndex < static_cast<long>(item.subtitleIds.size())
                              ? item.subtitleIds[item.subtitleIndex]
                              : -1;
    m_player.OpenDisc(entry->path, title, chapter, audio, subtitle);
}

void CAudioVideoConvertForm::OnListColumnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CAudioVideoConvertForm::OnListItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateDeleteButton();
    // The times shown belong to the item clicked before, so they are cleared when the list's state
    // changes.
    m_infoLabel.SetText("");
    *pResult = 0;
}

void CAudioVideoConvertForm::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    *pResult = 0;
    // The high bit of GetKeyState tells that Ctrl is down. The focus test limits select-all to the
    // list window itself, so a child control keeps its own Ctrl+A.
    if (key->wVKey == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) && ::GetFocus() == m_list.m_hWnd) {
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    } else if (key->wVKey == VK_DELETE) {
        OnDelete();
    }
}

void CAudioVideoConvertForm::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    const int row = click->iItem;
    int title = -1;
    int chapter = -1;
    CConvertInfo* entry = EnabledRowItem(row, title, chapter);
    if (entry == nullptr)
        return;
    // Set before the early returns below, since a refill has cleared it; even a click on the title
    // already open makes the entry current again for marker notifications.
    m_currentEntry = entry;
    if (entry->kind == ConvertKindFile) {
        m_player.OpenFile(entry->path);
        // The path is built once and kept in the entry: clip.avi gives clip.jpg in the thumbnail
        // folder. PathRemoveExtensionA shortens the text in place, so ReleaseBuffer has to measure
        // it again.
        if (entry->thumbnail.IsEmpty()) {
            CString name = PathFindFileNameA(entry->path);
            PathRemoveExtensionA(name.GetBuffer());
            name.ReleaseBuffer();
            entry->thumbnail = ThumbnailFolder() + name + ".jpg";
        }
        m_playerAppearance.snapshotPath = entry->thumbnail;
        m_player.SetAppearance(m_playerAppearance);
        // Element 0 exists here because RowItem refuses a file entry without titles.
        ShowItemTimes(entry->titles[0].start, entry->titles[0].end);
        return;
    }
    ConvertTitle& item = entry->titles[title];
    if (chapter < 0) {
        CRect image;
        // Only a click on the icon in column 1 of a title row folds or unfolds it. The handler
        // must return after FillList, which has replaced the rows and cleared the current entry.
        if (m_list.GetSubItemRect(row, 1, LVIR_ICON, image) && image.PtInRect(click->ptAction)) {
            item.expanded = !item.expanded;
            FillList();
            return;
        }
    }
    // These columns hold the audio and subtitle drop-downs, handled by OnListComboSelection;
    // choosing a stream must not reopen the preview.
    if (click->iSubItem == 3 || click->iSubItem == 4)
        return;
    // A second click on the item being previewed leaves the player alone instead of opening it
    // again.
    if (title == m_previewTitle && chapter == m_previewChapter)
        return;
    m_previewTitle = title;
    m_previewChapter = chapter;
    OpenRowInPlayer(row, entry, title, chapter);
    // A reference, so the name built below is stored in the title or chapter and reused at the
    // next click.
    CString& thumbnail = chapter < 0 ? item.thumbnail : item.chapters[chapter].thumbnail;
    if (thumbnail.IsEmpty()) {
        CString suffix;
        // Chapter 2 of title 0 gives "-t0c2.jpg" and the whole title gives "-t0c-1.jpg", so a
        // title and its chapters never share a picture.
        suffix.Format("-t%dc%d.jpg", title, chapter);
        thumbnail = ThumbnailFolder() + PathFindFileNameA(entry->path) + suffix;
    }
    m_playerAppearance.snapshotPath = thumbnail;
    m_player.SetAppearance(m_playerAppearance);
    if (chapter < 0)
        ShowItemTimes(item.start, item.end);
    else
        ShowItemTimes(item.chapters[chapter].start, item.chapters[chapter].end);
}

void CAudioVideoConvertForm::OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        OnPlay();
}

// Opens the row again before playing, so playback uses the stream choices stored at that moment.
// Making the entry current lets marker notifications change its times.
void CAudioVideoConvertForm::OnPlay()
{
    const int row = m_list.GetCurSel();
    int title = -1;
    int chapter = -1;
    CConvertInfo* entry = EnabledRowItem(row, title, chapter);
    if (entry == nullptr)
        return;
    m_currentEntry = entry;
    OpenRowInPlayer(row, entry, title, chapter);
    m_player.Play();
}

void CAudioVideoConvertForm::OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A disc list has no context menu; a right click goes straight to the metadata of the selected
    // row.
    if (m_listHoldsDisc) {
        OnAddMetaInformation();
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONVERT_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    // A click outside the rows still shows the menu, with the commands that need a row greyed.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem < 0) {
        for (UINT command : {ID_CONVERT_PROPERTIES, ID_CONVERT_PLAY, ID_CONVERT_REMOVE, ID_CONVERT_ADD_META})
            popup->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    }
    KorShowPopupMenuAtCursor(this, popup);
}

void CAudioVideoConvertForm::OnProperties()
{
    const int row = m_list.GetCurSel();
    const auto* entry = row >= 0 ? RowEntry(row) : nullptr;
    if (entry != nullptr)
        KorShowFileProperties(entry->path);
}

void CAudioVideoConvertForm::OnAddMetaInformation()
{
    const int row = m_list.GetCurSel();
    int title = -1;
    int chapter = -1;
    CConvertInfo* entry = EnabledRowItem(row, title, chapter);
    IConvertPageHost* host = ConvertGetPageHost();
    if (entry == nullptr || host == nullptr)
        return;
    ConvertTitle& item = entry->titles[title];
    // The pointers select which texts are edited: those of the title, or further down those of the
    // chapter. The host works on copies, so cancelling leaves the originals unchanged.
    CString* texts[3] = {&item.artist, &item.title, &item.comment};
    if (entry->kind == ConvertKindDvd) {
        OpenRowInPlayer(row, entry, title, chapter);
        if (chapter >= 0) {
            ConvertChapter& part = item.chapters[chapter];
            texts[0] = &part.artist;
            texts[1] = &part.title;
            texts[2] = &part.comment;
        }
    }
    CString artist = *texts[0];
    CString name = *texts[1];
    CString comment = *texts[2];
    if (!host->EditMetaInformation(this, artist, name, comment))
        return;
    *texts[0] = artist;
    *texts[1] = name;
    *texts[2] = comment;
}

// The choice is stored in the title in every case, and the player is switched only when that title
// is the one in preview. An index outside the id list is stored but not sent to the player.
LRESULT CAudioVideoConvertForm::OnListComboSelection(WPARAM wParam, LPARAM lParam)
{
    const int row = static_cast<int>(wParam);
    const int column = static_cast<int>(lParam);
    int title = -1;
    int chapter = -1;
    CConvertInfo* entry = RowItem(row, title, chapter);
    if (entry == nullptr || (column != 3 && column != 4))
        return 0;
    ConvertTitle& item = entry->titles[title];
    const long choice = m_list.GetComboSelection(row, column);
    // Disc titles are told apart by number because they can share one entry; a file is recognised
    // by its entry.
    const bool inPlayer = entry->kind == ConvertKindDvd ? title == m_previewTitle : entry == m_currentEntry;
    if (column == 3) {
        item.audioIndex = choice;
        if (inPlayer && choice >= 0 && choice < static_cast<long>(item.audioIds.size()))
            m_player.SelectAudioStream(item.audioIds[choice]);
    } else {
        item.subtitleIndex = choice;
        if (inPlayer && choice >= 0 && choice < static_cast<long>(item.subtitleIds.size()))
            m_player.SelectSubpictureStream(item.subtitleIds[choice]);
    }
    return 0;
}

LRESULT CAudioVideoConvertForm::OnListCheckboxClicked(WPARAM wParam, LPARAM lParam)
{
    const int row = static_cast<int>(wParam);
    const int column = static_cast<int>(lParam);
    auto* entry = RowEntry(row);
    if (entry == nullptr)
        return 0;
    const bool checked = m_list.GetCheckbox(row, column) > 0;
    // In a file list, column 0 decides whether the file takes part and column 3 sets
    // recordAfterConverting. In a disc list only column 0 counts, and it marks the title or the
    // single chapter.
    if (!m_listHoldsDisc) {
        if (column == 0)
            entry->enabled = checked;
        else if (column == 3)
            entry->recordAfterConverting = checked;
        return 0;
    }
    int title = -1;
    int chapter = -1;
    if (column != 0 || RowItem(row, title, chapter) == nullptr || entry->kind != ConvertKindDvd)
        return 0;
    if (chapter < 0)
        entry->titles[title].checked = checked;
    else
        entry->titles[title].chapters[chapter].enabled = checked;
    return 0;
}

int CAudioVideoConvertForm::OnPreviewNotify(void* pUserData, const DSGPlayerNotification* pNotification)
{
    // The cast back from void* must name the type that was passed in, so the page has to be
    // registered as a CObject*, not as a pointer to its own class.
    auto* object = static_cast<CObject*>(pUserData);
    if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CAudioVideoConvertForm)))
        return TraceHResult(__FILE__, __LINE__, E_UNEXPECTED);
    if (pNotification == nullptr)
        return E_POINTER;
    auto* page = static_cast<CAudioVideoConvertForm*>(object);
    // Another thread (the batch player's worker) never touches the page's windows.
    if (GetWindowThreadProcessId(page->GetSafeHwnd(), nullptr) != GetCurrentThreadId()) {
        // The copy is needed because the caller's notification may be gone when the message is
        // handled. It is released only after a successful post, when OnPostedPreviewNotify becomes
        // its owner; a failed post frees it here.
        auto copy = std::make_unique<DSGPlayerNotification>(*pNotification);
        if (page->PostMessage(WM_CONVERT_PREVIEW_NOTIFY, 0, reinterpret_cast<LPARAM>(copy.get())))
            copy.release();
        return 0;
    }
    return page->HandlePreviewNotify(*pNotification);
}

LRESULT CAudioVideoConvertForm::OnPostedPreviewNotify(WPARAM, LPARAM lParam)
{
    // Takes over the posted copy, so it is freed on every way out.
    std::unique_ptr<DSGPlayerNotification> notification(reinterpret_cast<DSGPlayerNotification*>(lParam));
    return notification ? HandlePreviewNotify(*notification) : 0;
}

int CAudioVideoConvertForm::HandlePreviewNotify(const DSGPlayerNotification& notification)
{
    // Code 0 touches no times; it only stops the radio's playback if a radio form exists.
    if (notification.code == 0) {
        if (g_pRadioForm != nullptr)
            g_pRadioForm->StopPlayback();
        return 0;
    }
    if (m_currentEntry == nullptr || m_currentEntry->titles.empty())
        return 0;
    // A file has its range in title 0. For a disc both pointers are moved below to the title or
    // chapter concerned.
    LONGLONG* start = &m_currentEntry->titles[0].start;
    LONGLONG* end = &m_currentEntry->titles[0].end;
    if (m_currentEntry->kind == ConvertKindDvd) {
        int title = -1;
        int chapter = -1;
        // The player is asked for its position because playback may have moved on from the clicked
        // row. If it can't tell, or names a title outside the entry, no time is changed.
        if (m_player.GetTitleChapter(&title, &chapter) != S_OK || title < 0 ||
            title >= static_cast<int>(m_currentEntry->titles.size()))
            return 0;
        ConvertTitle& item = m_currentEntry->titles[title];
        start = &item.start;
        end = &item.end;
        // With 65535 the title's own range stays selected. Any other number must be a valid index:
        // with eight chapters, 7 passes and 8 is dropped.
        if (chapter != 65535) {
            if (chapter < 0 || chapter >= static_cast<int>(item.chapters.size()))
                return 0;
            start = &item.chapters[chapter].start;
            end = &item.chapters[chapter].end;
        }
    }
    // Start and end are passed from the entry itself, so a marker changes the stored range
    // directly; the label is redrawn only when the call reports true.
    if (ApplyPreviewMarker(notification.code, notification.positionA, *start, *end))
        ShowItemTimes(*start, *end);
    return 0;
}
