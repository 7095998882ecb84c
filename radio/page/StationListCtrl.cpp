/*
 * Shows the stations of a CStationList as list rows and carries out the user's edits on them.
 * m_rows gives the order on screen as plain pointers into m_pStationList, and m_shown pins texts
 * for some stations so that their rows change only when told to. Load and Fill rebuild the rows,
 * Sort reorders them, and OnGetDispInfo answers the control through ShownText. Methods call each
 * other while holding m_cs, so the same thread must be able to take it again. Rows must be emptied
 * before the station list goes.
 */
#include "StationListCtrl.h"

#include "DlgSearchStation.h"
#include "RadioPageHost.h"
#include "StationPropertyDlg.h"
#include "StationUrlKey.h"

#include <BCGContextMenuManager.h>
#include <BCGPopupMenu.h>
#include <KorAppHelpers.h>
#include <PlsFile.h>
#include <RadioResource.h>
#include <StationInfo.h>
#include <StationList.h>

#include <shellapi.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

IMPLEMENT_DYNAMIC(CStationListCtrl, CXListCtrl)

const double CStationListCtrl::s_ColumnGrowth[6] = {0.3, 0.5, 0.2, 0, 0, 0};

namespace {

enum StationColumn { ColStatus, ColName, ColUrl, ColGenre, ColBitrate, ColType, ColCount };

struct ColumnSpec
{
    UINT header;
    int width;
    int format;
};

const ColumnSpec kColumns[ColCount] = {
    {IDS_RADIO_COLUMN_STATUS, 100, LVCFMT_LEFT}, {IDS_RADIO_COLUMN_NAME, 120, LVCFMT_LEFT},
    {IDS_RADIO_COLUMN_URL, 120, LVCFMT_LEFT},    {IDS_RADIO_COLUMN_GENRE, 75, LVCFMT_CENTER},
    {IDS_RADIO_COLUMN_BITRATE, 60, LVCFMT_LEFT}, {IDS_RADIO_COLUMN_TYPE, 52, LVCFMT_LEFT},
};

const DWORD kSearchResults = 0x80000000;
// "R&emove from current favorite" in the context menu.
const UINT kRemoveFromFavorite = 32831;
// The menu id of favourite k is 100 + k, so favourite 3 has id 103.
const UINT kFirstFavoriteCommand = 100;

// The status column shows the state of a recording only.
CString StatusText(const StationInfo* info)
{
    return info && info->IsRecording() ? info->GetStatusText() : CString(" ");
}

}  // namespace

// Compares the stored fields, not the texts a row shows. Gives a negative, zero or positive
// number; an unknown column gives zero, so a stable sort leaves the order alone.
int CompareStationColumn(const StationEntry& a, const StationEntry& b, int column)
{
    switch (column) {
    case ColStatus:
        return a.m_strStatus.CompareNoCase(b.m_strStatus);
    case ColName:
        return a.m_strTitle.CompareNoCase(b.m_strTitle);
    case ColUrl:
        return StationUrlKey::Compare(StationUrlKey(a.m_strFile), StationUrlKey(b.m_strFile));
    case ColGenre:
        return a.m_strGenre.CompareNoCase(b.m_strGenre);
    case ColBitrate: {
        // Compared as numbers, so 64 comes before 128; as text it would come after.
        const LONG first = ParseStationNumber(a.m_strBitrate);
        const LONG second = ParseStationNumber(b.m_strBitrate);
        return first < second ? -1 : first > second ? 1 : 0;
    }
    case ColType:
        return a.m_strType.CompareNoCase(b.m_strType);
    default:
        return 0;
    }
}

BEGIN_MESSAGE_MAP(CStationListCtrl, CXListCtrl)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOA, &CStationListCtrl::OnGetDispInfo)
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStationListCtrl::CStationListCtrl()
{
    IRadioPageHost* host = RadioGetPageHost();
    m_crSelectedBack = host ? host->GetSelectionColour() : 0xCDCDCD;
}

CStationListCtrl::~CStationListCtrl()
{
    // Covers a control whose window was never made. Otherwise OnDestroy has called it already, so
    // CloseSearchDialog must bear a second call.
    CloseSearchDialog();
}

void CStationListCtrl::OnDestroy()
{
    CloseSearchDialog();
    ShowRows({});
    CXListCtrl::OnDestroy();
}

// To be called once, after the window exists: each call inserts the columns again. A null or empty
// path sets up the columns and loads nothing.
void CStationListCtrl::Init(LPCSTR path, DWORD filter)
{
    CSingleLock lock(&m_cs, TRUE);
    // Inserted in StationColumn order, so a subitem number can be used as the enum value.
    for (int column = 0; column < ColCount; ++column)
        InsertColumn(column, LoadModuleString(kColumns[column].header), kColumns[column].format,
                     kColumns[column].width);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (path && *path)
        Load(path, filter);
}

void CStationListCtrl::Load(LPCSTR path, DWORD filter)
{
    CSingleLock lock(&m_cs, TRUE);
    // The rows point into the old list, so they go before it does. Without a window there are
    // none, because Fill makes rows only with one and OnDestroy removes them.
    if (GetSafeHwnd())
        ShowRows({});
    // Assigning alone would build the new list while the old one still existed.
    m_pStationList.reset();
    m_pStationList = std::make_unique<CStationList>(path);
    Fill(filter);
}

void CStationListCtrl::Fill(DWORD filter)
{
    CSingleLock lock(&m_cs, TRUE);
    // Kept even when there is nothing to fill yet; AddUrl and ImportFile use it later.
    m_dwFilter = filter;
    if (!GetSafeHwnd() || !m_pStationList)
        return;
    ++m_nFills;
    // The last station stands first.
    std::vector<StationEntry*> rows;
    rows.reserve(static_cast<size_t>(m_pStationList->GetCount()));
    for (int i = m_pStationList->GetCount() - 1; i >= 0; --i) {
        StationEntry* entry = m_pStationList->GetAt(i);
        // One shared bit is enough: favourites 6 (bits 1 and 2) pass filter 4 but not filter 8.
        if (entry && (filter == 0 || (entry->m_dwFavorites & filter) != 0))
            rows.push_back(entry);
    }
    ShowRows(std::move(rows));
    // A station with a running state shows its texts of now until its row is updated.
    for (const StationEntry* entry : m_rows) {
        if (entry->GetInfo())
            m_shown[entry] = CurrentTexts(*entry);
    }
    if (GetSortColumn() >= 0)
        Sort(GetSortColumn(), IsAscending());
}

void CStationListCtrl::ClearSelection()
{
    // Index -1 addresses every row at once; the focus, held by one row, is looked up.
    SetItemState(-1, 0, LVIS_SELECTED);
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        SetItemState(focused, 0, LVIS_FOCUSED);
}

void CStationListCtrl::ShowRows(std::vector<StationEntry*> rows)
{
    // The control remembers the selection by row number, so it would pass to whichever station
    // takes that number.
    ClearSelection();
    m_rows = std::move(rows);
    // The keys are station pointers; a text left behind could show up for a later station at the
    // same address.
    m_shown.clear();
    // Comes after m_rows is set, since the control may ask for texts of the new count.
    SetItemCount(static_cast<int>(m_rows.size()));
    if (!m_rows.empty())
        EnsureVisible(0, FALSE);
}

CString CStationListCtrl::CurrentText(const StationEntry& entry, int column)
{
    const StationInfo* info = entry.GetInfo();
    switch (column) {
    case ColStatus:
        return StatusText(info);
    case ColName:
        return info ? info->GetTitle() : entry.m_strTitle;
    case ColUrl:
        return info ? info->GetUrl() : entry.m_strFile;
    case ColGenre:
        return info ? info->GetGenre() : entry.m_strGenre;
    case ColBitrate:
        return info ? info->GetBitrate() : entry.m_strBitrate;
    case ColType:
        return info ? info->GetType() : entry.m_strType;
    default:
        return CString();
    }
}

CStationListCtrl::RowTexts CStationListCtrl::CurrentTexts(const StationEntry& entry)
{
    RowTexts texts;
    for (int column = 0; column < kColumnCount; ++column)
        texts[static_cast<size_t>(column)] = CurrentText(entry, column);
    return texts;
}

CString CStationListCtrl::ShownText(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || column < 0 || column >= kColumnCount)
        return CString();
    const StationEntry* entry = m_rows[static_cast<size_t>(row)];
    // Pinned texts win; a station without any shows its present values.
    const auto kept = m_shown.find(entry);
    if (kept != m_shown.end())
        return kept->second[static_cast<size_t>(column)];
    return CurrentText(*entry, column);
}

void CStationListCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(pNMHDR);
    // lstrcpynA cuts long texts and adds the closing null, so a buffer of 260 holds at most 259
    // characters.
    if ((info->item.mask & LVIF_TEXT) != 0 && info->item.pszText != nullptr && info->item.cchTextMax > 0)
        lstrcpynA(info->item.pszText, ShownText(info->item.iItem, info->item.iSubItem), info->item.cchTextMax);
    *pResult = 0;
}

XListCell* CStationListCtrl::GetCell(int nItem, int nSubItem) const
{
    if (nItem < 0 || nItem >= static_cast<int>(m_rows.size()) || nSubItem < 0 || nSubItem >= kColumnCount)
        return nullptr;
    // There is one cell per column, refilled on each call, so a returned pointer describes its row
    // only until the next call for that column.
    XListCell& cell = m_cells[static_cast<size_t>(nSubItem)];
    cell.crText = ::GetSysColor(COLOR_WINDOWTEXT);
    cell.crBack = nItem % 2 == 0 ? m_crEvenBack : ::GetSysColor(COLOR_WINDOW);
    cell.dwCellData = reinterpret_cast<DWORD_PTR>(m_rows[static_cast<size_t>(nItem)]);
    return &cell;
}

StationEntry* CStationListCtrl::GetEntry(int row)
{
    CSingleLock lock(&m_cs, TRUE);
    // A negative row means the first selected one; methods that must not fall back test the row
    // themselves.
    if (row < 0)
        row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<size_t>(row)];
}

StationInfo* CStationListCtrl::GetInfo(int row, BOOL create)
{
    CSingleLock lock(&m_cs, TRUE);
    StationEntry* entry = GetEntry(row);
    if (!entry)
        return nullptr;
    return create ? entry->CreateInfo() : entry->GetInfo();
}

// Looks only at the rows of the current filter and needs the exact address, letter case included.
StationEntry* CStationListCtrl::FindEntryByUrl(LPCSTR url)
{
    CSingleLock lock(&m_cs, TRUE);
    for (StationEntry* entry : m_rows) {
        if (entry->m_strFile == url)
            return entry;
    }
    return nullptr;
}

int CStationListCtrl::GetSelectedCount()
{
    CSingleLock lock(&m_cs, TRUE);
    return static_cast<int>(CXListCtrl::GetSelectedCount());
}

int CStationListCtrl::FindRow(const StationEntry* entry)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), entry);
    return entry && found != m_rows.end() ? static_cast<int>(found - m_rows.begin()) : -1;
}

int CStationListCtrl::FindRowOf(const StationInfo* info)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [info](const StationEntry* entry) { return entry->GetInfo() == info; });
    // A null info would match the first station without a state, so it is turned away here.
    return info && found != m_rows.end() ? static_cast<int>(found - m_rows.begin()) : -1;
}

HRESULT CStationListCtrl::SelectRow(int row)
{
    // The find methods give -1 for not found, and their callers pass it on to fail here.
    if (row < 0)
        return E_FAIL;
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
    return S_OK;
}

HRESULT CStationListCtrl::SelectEntry(StationEntry* entry)
{
    CSingleLock lock(&m_cs, TRUE);
    return SelectRow(FindRow(entry));
}

HRESULT CStationListCtrl::SelectInfo(StationInfo* info)
{
    CSingleLock lock(&m_cs, TRUE);
    return SelectRow(FindRowOf(info));
}

HRESULT CStationListCtrl::SelectUrl(LPCSTR url)
{
    CSingleLock lock(&m_cs, TRUE);
    if (!url || !*url)
        return S_FALSE;
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [url](const StationEntry* entry) { return entry->m_strFile == url; });
    return found != m_rows.end() ? SelectRow(static_cast<int>(found - m_rows.begin())) : E_FAIL;
}

void CStationListCtrl::UpdateRow(BOOL full, int row)
{
    CSingleLock lock(&m_cs, TRUE);
    StationEntry* entry = GetEntry(row);
    // GetEntry would take a negative row as the selection, but ShownText and RedrawItems need the
    // row's own number.
    if (!entry || row < 0)
        return;
    // Without full, the row keeps the name and address it shows, unless it shows no name.
    const RowTexts current = CurrentTexts(*entry);
    RowTexts shown = current;
    // The status stays as shown in both cases; UpdateStatus is what renews it.
    shown[ColStatus] = ShownText(row, ColStatus);
    if (!full) {
        shown[ColUrl] = ShownText(row, ColUrl);
        const CString name = ShownText(row, ColName);
        if (!name.IsEmpty())
            shown[ColName] = name;
    }
    m_shown[entry] = shown;
    RedrawItems(row, row);
}

HRESULT CStationListCtrl::UpdateRowOf(StationInfo* info, BOOL full)
{
    CSingleLock lock(&m_cs, TRUE);
    const int row = FindRowOf(info);
    if (row < 0)
        return E_FAIL;
    UpdateRow(full, row);
    return S_OK;
}

void CStationListCtrl::UpdateStatus(int row)
{
    CSingleLock lock(&m_cs, TRUE);
    StationEntry* entry = GetEntry(row);
    if (!entry || row < 0)
        return;
    RowTexts shown;
    // Copies the texts now on screen, so pinning the row changes nothing but its status.
    for (int column = 0; column < kColumnCount; ++column)
        shown[static_cast<size_t>(column)] = ShownText(row, column);
    shown[ColStatus] = StatusText(entry->GetInfo());
    m_shown[entry] = shown;
    RedrawItems(row, row);
}

HRESULT CStationListCtrl::UpdateStatusOf(StationInfo* info)
{
    CSingleLock lock(&m_cs, TRUE);
    const int row = FindRowOf(info);
    if (row < 0)
        return E_FAIL;
    UpdateStatus(row);
    return S_OK;
}

HRESULT CStationListCtrl::AddUrl(CString url)
{
    CSingleLock lock(&m_cs, TRUE);
    // Spaces go first, then slashes, so an address ending in ".pls/ " still counts as a playlist
    // below.
    url.Trim(" ");
    url.TrimRight("/");
    if (url.Left(4).CompareNoCase("http") != 0 && url.Left(3).CompareNoCase("ftp") != 0) {
        AfxMessageBox(LoadModuleString(IDS_RADIO_INVALID_URL), MB_ICONERROR, IDS_RADIO_INVALID_URL);
        return S_FALSE;
    }
    const CString ending = url.Right(4);
    if (ending.CompareNoCase(".pls") == 0 || ending.CompareNoCase(".m3u") == 0)
        return ImportFile(url);
    if (!m_pStationList)
        return E_FAIL;
    StationFields fields = StationFields::ForAddress(url);
    // Gives the station the current filter's bits, or it would be missing from the view after
    // Fill.
    fields.m_dwFavorites = m_dwFilter;
    StationEntry* added = m_pStationList->AddStation(fields, TRUE, FALSE);
    Fill(m_dwFilter);
    if (added) {
        SelectEntry(added);
        return S_OK;
    }
    // Nothing was added; a station already listed under the address is selected, and the caller
    // still gets E_FAIL.
    SelectEntry(m_pStationList->FindByUrl(url));
    return E_FAIL;
}

HRESULT CStationListCtrl::ImportFile(LPCSTR path)
{
    CSingleLock lock(&m_cs, TRUE);
    if (!m_pStationList)
        return E_FAIL;
    CWaitCursor wait;
    const int before = m_pStationList->GetCount();
    StationEntry* found = nullptr;
    const int added = m_pStationList->ImportPlaylist(path, m_dwFilter, &found);
    Fill(m_dwFilter);
    // Both the reported number and a longer list are required before the last station is taken as
    // the new one.
    if (added > 0 && m_pStationList->GetCount() > before) {
        SelectEntry(m_pStationList->GetAt(m_pStationList->GetCount() - 1));
        return S_OK;
    }
    if (found) {
        SelectEntry(found);
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CStationListCtrl::DeleteRow(int row)
{
    CSingleLock lock(&m_cs, TRUE);
    // The row is checked here because GetEntry would turn a negative one into the selection and
    // delete that.
    StationEntry* entry = row >= 0 && row < GetItemCount() ? GetEntry(row) : nullptr;
    if (!entry || !m_pStationList)
        return S_FALSE;
    StationInfo* playing = m_pStationList->GetPlayingStation();
    if (playing && entry->GetInfo() == playing)
        return S_FALSE;
    m_pStationList->DeleteStation(entry);
    CListCtrl::DeleteItem(row);
    // entry is only a key now and must not be followed after DeleteStation.
    m_shown.erase(entry);
    m_rows.erase(m_rows.begin() + row);
    if (CWnd* parent = GetParent())
        parent->Invalidate();
    const int count = GetItemCount();
    // Of five rows, deleting row 1 selects the new row 1; deleting row 4 leaves four and selects
    // row 3.
    if (count > 0 && GetNextItem(-1, LVNI_SELECTED) < 0)
        SelectRow(row < count ? row : count - 1);
    return S_OK;
}

HRESULT CStationListCtrl::EditProperties(int row)
{
    CSingleLock lock(&m_cs, TRUE);
    if (row < 0)
        return E_FAIL;
    StationEntry* entry = GetEntry(row);
    if (!entry)
        return E_FAIL;
    CStationPropertyDlg dialog(GetOwner(), *entry);
    dialog.DoModal();
    // Full, so that an edited name or address replaces the pinned one.
    UpdateRow(TRUE, row);
    if (m_pStationList)
        m_pStationList->SetDirty();
    return S_OK;
}

void CStationListCtrl::AddSelectedToFavorite(int k)
{
    CSingleLock lock(&m_cs, TRUE);
    // Favourite k is bit k, so 3 adds 8. Bits already set stay, and a station can be in several
    // favourites; the remainder keeps the shift below 32.
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (StationEntry* entry = GetEntry(row))
            entry->m_dwFavorites |= 1u << (static_cast<unsigned>(k) % 32);
    if (m_pStationList)
        m_pStationList->SetDirty();
}

HRESULT CStationListCtrl::ExportAll(LPCSTR path)
{
    return Export(path, false);
}

HRESULT CStationListCtrl::ExportSelection(LPCSTR path)
{
    CWaitCursor wait;
    return Export(path, true);
}

HRESULT CStationListCtrl::Export(LPCSTR path, bool selectionOnly)
{
    CSingleLock lock(&m_cs, TRUE);
    std::vector<StationEntry*> entries;
    const int count = GetItemCount();
    // Follows the rows on screen, so a filter limits the export and the sorting sets its order.
    for (int row = 0; row < count; ++row)
        if (!selectionOnly || (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            entries.push_back(GetEntry(row));
    CPlsFile file(path);
    file.Reset(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i] || entries[i]->m_strFile.IsEmpty())
            continue;
        // A copy, so clearing the favourites does not touch the station in the list.
        StationFields fields = *entries[i];
        fields.m_dwFavorites = 0;
        fields.ToPlsRow(file, static_cast<int>(i));
    }
    return file.Save();
}

void CStationListCtrl::Sort(int iColumn, BOOL bAscending)
{
    CSingleLock lock(&m_cs, TRUE);
    SetSortColumn(iColumn, bAscending);
    // Remembered by station, because the row numbers change below.
    std::unordered_set<const StationEntry*> selected;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        selected.insert(m_rows[static_cast<size_t>(row)]);
    // With no focused row GetEntry receives -1 and gives the first selected station, which then
    // gets the focus.
    const StationEntry* focused = GetEntry(GetNextItem(-1, LVNI_FOCUSED));

    // Rows compare by their stations; addresses are taken apart once.
    const auto ordered = [bAscending](int result) { return bAscending ? result < 0 : result > 0; };
    if (iColumn == ColUrl) {
        std::vector<std::pair<StationUrlKey, StationEntry*>> keyed;
        keyed.reserve(m_rows.size());
        for (StationEntry* entry : m_rows)
            keyed.emplace_back(StationUrlKey(entry->m_strFile), entry);
        // For descending order the test is turned round, not the finished list, so equal rows keep
        // their earlier order both ways.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
            return ordered(StationUrlKey::Compare(a.first, b.first));
        });
        for (size_t row = 0; row < keyed.size(); ++row)
            m_rows[row] = keyed[row].second;
    } else {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const StationEntry* a, const StationEntry* b) {
            return ordered(CompareStationColumn(*a, *b, iColumn));
        });
    }

    ClearSelection();
    for (size_t row = 0; row < m_rows.size() && !selected.empty(); ++row) {
        if (selected.count(m_rows[row]) != 0)
            SetItemState(static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    }
    if (const int row = FindRow(focused); row >= 0)
        SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    Invalidate();
}

bool CStationListCtrl::GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const
{
    crText = m_crSelectedText;
    crBack = m_crSelectedBack;
    return true;
}

void CStationListCtrl::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_RADIO_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Only a real favourite can lose a station, so the item goes when all stations or search
    // results are shown.
    if (m_dwFilter == 0 || m_dwFilter == kSearchResults)
        popup->DeleteMenu(kRemoveFromFavorite, MF_BYCOMMAND);
    AddFavoriteItems(popup->GetSafeHmenu());
    // Windows sends -1, -1 when the menu was opened by keyboard; it then appears near the list's
    // corner.
    if (point.x == -1 && point.y == -1) {
        CRect rect;
        GetWindowRect(&rect);
        point = rect.TopLeft() + CPoint(5, 5);
    }
    CBCGPopupMenu::m_bForceShadow = TRUE;
    // Commands go to the parent window on both paths.
    if (g_pContextMenuManager)
        g_pContextMenuManager->ShowPopupMenu(popup->GetSafeHmenu(), point.x, point.y, GetParent(), TRUE);
    else
        ::TrackPopupMenu(popup->GetSafeHmenu(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0,
                         GetParent()->GetSafeHwnd(), nullptr);
}

void CStationListCtrl::AddFavoriteItems(HMENU popup)
{
    if (!m_pStationList)
        return;
    const int items = GetMenuItemCount(popup);
    // The first item with a submenu takes the favourites; the return after it leaves later ones
    // alone.
    for (int i = 0; i < items; ++i) {
        HMENU favorites = GetSubMenu(popup, i);
        if (!favorites)
            continue;
        CPlsFile& file = m_pStationList->GetPlsFile();
        for (int k = 0; k < file.GetFavoriteCount(); ++k)
            AppendMenuA(favorites, MF_STRING, kFirstFavoriteCommand + k, file.GetFavorite(k));
        return;
    }
}

void CStationListCtrl::OnDropFiles(HDROP hDropInfo)
{
    const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH] = {};
        // Each file is imported by itself, so one that fails does not stop the rest.
        if (DragQueryFileA(hDropInfo, i, path, MAX_PATH))
            ImportFile(path);
    }
    Default();
    // The receiver of a drop frees what the shell handed over.
    DragFinish(hDropInfo);
}
