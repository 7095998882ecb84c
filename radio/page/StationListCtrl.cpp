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
const UINT kFirstFavoriteCommand = 100;

// The status column shows the state of a recording only.
CString StatusText(const StationInfo* info)
{
    return info && info->IsRecording() ? info->GetStatusText() : CString(" ");
}

}  // namespace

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
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CStationListCtrl::OnCustomDraw)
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
    CloseSearchDialog();
}

void CStationListCtrl::OnDestroy()
{
    CloseSearchDialog();
    CXListCtrl::OnDestroy();
}

void CStationListCtrl::Init(LPCSTR path, DWORD filter)
{
    CSingleLock lock(&m_cs, TRUE);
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
    if (GetSafeHwnd())
        DeleteAllItems();
    m_pStationList.reset();
    m_pStationList = std::make_unique<CStationList>(path);
    Fill(filter);
}

void CStationListCtrl::Fill(DWORD filter)
{
    CSingleLock lock(&m_cs, TRUE);
    m_dwFilter = filter;
    if (!GetSafeHwnd() || !m_pStationList)
        return;
    ++m_nFills;
    SetRedraw(FALSE);
    DeleteAllItems();
    // Rows are appended from the list's end, so the last station stands first.
    int rows = 0;
    for (int i = m_pStationList->GetCount() - 1; i >= 0; --i) {
        StationEntry* entry = m_pStationList->GetAt(i);
        if (entry && (filter == 0 || (entry->m_dwFavorites & filter) != 0) && InsertRow(rows, entry))
            ++rows;
    }
    SetRedraw(TRUE);
    Invalidate();
    if (GetSortColumn() >= 0)
        Sort(GetSortColumn(), IsAscending());
}

bool CStationListCtrl::InsertRow(int row, StationEntry* entry)
{
    if (!entry)
        return false;
    // The item comes with its status text.
    const StationInfo* info = entry->GetInfo();
    if (InsertItem(row, StatusText(info)) < 0)
        return false;
    XListRow* cells = GetRow(row);
    if (!cells || cells->cells.empty())
        return true;
    // The new row has every cell, the others without text: the station and
    // its texts go straight in. The status is no tool tip.
    cells->cells[0].dwCellData = reinterpret_cast<DWORD_PTR>(entry);
    cells->cells[0].strToolTip.Empty();
    const CString* texts[ColCount] = {nullptr,
                                      &(info ? info->GetTitle() : entry->m_strTitle),
                                      &(info ? info->GetUrl() : entry->m_strFile),
                                      &(info ? info->GetGenre() : entry->m_strGenre),
                                      &(info ? info->GetBitrate() : entry->m_strBitrate),
                                      &(info ? info->GetType() : entry->m_strType)};
    for (int column = ColName; column < ColCount; ++column) {
        if (!texts[column]->IsEmpty())
            CListCtrl::SetItemText(row, column, *texts[column]);
    }
    return true;
}

StationEntry* CStationListCtrl::GetEntry(int row)
{
    CSingleLock lock(&m_cs, TRUE);
    if (row < 0)
        row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return nullptr;
    // The row itself: lookups walk every row.
    const XListRow* cells = GetRow(row);
    return cells && !cells->cells.empty() ? reinterpret_cast<StationEntry*>(cells->cells[0].dwCellData) : nullptr;
}

StationInfo* CStationListCtrl::GetInfo(int row, BOOL create)
{
    CSingleLock lock(&m_cs, TRUE);
    StationEntry* entry = GetEntry(row);
    if (!entry)
        return nullptr;
    return create ? entry->CreateInfo() : entry->GetInfo();
}

StationEntry* CStationListCtrl::FindEntryByUrl(LPCSTR url)
{
    CSingleLock lock(&m_cs, TRUE);
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        StationEntry* entry = GetEntry(row);
        if (entry && entry->m_strFile == url)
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
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        if (entry && GetEntry(row) == entry)
            return row;
    return -1;
}

int CStationListCtrl::FindRowOf(const StationInfo* info)
{
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        StationEntry* entry = GetEntry(row);
        if (info && entry && entry->GetInfo() == info)
            return row;
    }
    return -1;
}

HRESULT CStationListCtrl::SelectRow(int row)
{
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
    const int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        StationEntry* entry = GetEntry(row);
        if (entry && entry->m_strFile == url)
            return SelectRow(row);
    }
    return E_FAIL;
}

void CStationListCtrl::UpdateRow(BOOL full, int row)
{
    CSingleLock lock(&m_cs, TRUE);
    StationEntry* entry = GetEntry(row);
    if (!entry || row < 0)
        return;
    const StationInfo* info = entry->GetInfo();
    const CString name = info ? info->GetTitle() : entry->m_strTitle;
    if (full) {
        SetItemText(row, ColName, name);
        SetItemText(row, ColUrl, info ? info->GetUrl() : entry->m_strFile);
    } else if (GetItemText(row, ColName).IsEmpty()) {
        SetItemText(row, ColName, name);
    }
    SetItemText(row, ColGenre, info ? info->GetGenre() : entry->m_strGenre);
    SetItemText(row, ColBitrate, info ? info->GetBitrate() : entry->m_strBitrate);
    SetItemText(row, ColType, info ? info->GetType() : entry->m_strType);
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
    SetItemText(row, ColStatus, StatusText(entry->GetInfo()));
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
    fields.m_dwFavorites = m_dwFilter;
    StationEntry* added = m_pStationList->AddStation(fields, TRUE, FALSE);
    Fill(m_dwFilter);
    if (added) {
        SelectEntry(added);
        return S_OK;
    }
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
    StationEntry* entry = row >= 0 && row < GetItemCount() ? GetEntry(row) : nullptr;
    if (!entry || !m_pStationList)
        return S_FALSE;
    StationInfo* playing = m_pStationList->GetPlayingStation();
    if (playing && entry->GetInfo() == playing)
        return S_FALSE;
    m_pStationList->DeleteStation(entry);
    DeleteItem(row);
    if (CWnd* parent = GetParent())
        parent->Invalidate();
    const int count = GetItemCount();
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
    UpdateRow(TRUE, row);
    if (m_pStationList)
        m_pStationList->SetDirty();
    return S_OK;
}

void CStationListCtrl::AddSelectedToFavorite(int k)
{
    CSingleLock lock(&m_cs, TRUE);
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
    for (int row = 0; row < count; ++row)
        if (!selectionOnly || (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            entries.push_back(GetEntry(row));
    CPlsFile file(path);
    file.Reset(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i] || entries[i]->m_strFile.IsEmpty())
            continue;
        StationFields fields = *entries[i];
        fields.m_dwFavorites = 0;
        fields.ToPlsRow(file, static_cast<int>(i));
    }
    return file.Save();
}

void CStationListCtrl::Sort(int iColumn, BOOL bAscending)
{
    CSingleLock lock(&m_cs, TRUE);
    // Rows compare by their stations, not by the texts that the list control
    // would read first; addresses are taken apart once.
    if (iColumn == ColUrl) {
        const int count = GetItemCount();
        for (int row = 0; row < count; ++row) {
            if (const StationEntry* entry = GetEntry(row))
                m_UrlKeys.emplace(entry, StationUrlKey(entry->m_strFile));
        }
    }
    CBCGListCtrl::Sort(iColumn, bAscending);
    m_UrlKeys.clear();
}

int CStationListCtrl::OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn)
{
    const auto* first = reinterpret_cast<const XListRow*>(lParam1);
    const auto* second = reinterpret_cast<const XListRow*>(lParam2);
    if (!first || !second || first->cells.empty() || second->cells.empty())
        return 0;
    const auto* a = reinterpret_cast<const StationEntry*>(first->cells[0].dwCellData);
    const auto* b = reinterpret_cast<const StationEntry*>(second->cells[0].dwCellData);
    if (!a || !b)
        return 0;
    if (iColumn == ColUrl) {
        const auto keyA = m_UrlKeys.find(a);
        const auto keyB = m_UrlKeys.find(b);
        if (keyA != m_UrlKeys.end() && keyB != m_UrlKeys.end())
            return StationUrlKey::Compare(keyA->second, keyB->second);
    }
    return CompareStationColumn(*a, *b, iColumn);
}

bool CStationListCtrl::GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const
{
    crText = m_crSelectedText;
    crBack = m_crSelectedBack;
    return true;
}

void CStationListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        if (XListCell* cell = GetCell(row, draw->iSubItem))
            cell->crBack = row % 2 == 0 ? m_crEvenBack : ::GetSysColor(COLOR_WINDOW);
    }
    CXListCtrl::OnCustomDraw(pNMHDR, pResult);
}

void CStationListCtrl::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_RADIO_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (m_dwFilter == 0 || m_dwFilter == kSearchResults)
        popup->DeleteMenu(kRemoveFromFavorite, MF_BYCOMMAND);
    AddFavoriteItems(popup->GetSafeHmenu());
    if (point.x == -1 && point.y == -1) {
        CRect rect;
        GetWindowRect(&rect);
        point = rect.TopLeft() + CPoint(5, 5);
    }
    CBCGPopupMenu::m_bForceShadow = TRUE;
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
        if (DragQueryFileA(hDropInfo, i, path, MAX_PATH))
            ImportFile(path);
    }
    Default();
    // The receiver of a drop frees what the shell handed over.
    DragFinish(hDropInfo);
}
