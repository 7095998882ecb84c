// The radio page's station list: six columns (status, name, URL, genre,
// bit rate, type) over the process's station list, which it owns, filtered
// by the favourites view mask. Each row carries its StationEntry as item
// data. Every operation holds the control's critical section.
#pragma once

#include "StationUrlKey.h"

#include <XListCtrl.h>

#include <afxmt.h>

#include <memory>
#include <unordered_map>

class CDlgSearchStation;
class CStationList;
class StationEntry;
class StationInfo;

class CStationListCtrl : public CXListCtrl
{
    DECLARE_DYNAMIC(CStationListCtrl)
public:
    CStationListCtrl();
    ~CStationListCtrl() override;

    // Columns, full-row selection; loads the station file when path is not empty.
    void Init(LPCSTR path, DWORD filter);
    // Replaces the station list (the old one saves itself) and fills the rows.
    void Load(LPCSTR path, DWORD filter);
    // Shows the stations that share a bit with filter (all for 0); sorts when
    // a sort column is set.
    void Fill(DWORD filter);
    DWORD GetFilter() const { return m_dwFilter; }
    // How often the rows were filled since the control was made.
    unsigned GetFillCount() const { return m_nFills; }

    // Row -1: the first selected row.
    StationEntry* GetEntry(int row = -1);
    StationInfo* GetInfo(int row = -1, BOOL create = FALSE);
    StationEntry* FindEntryByUrl(LPCSTR url);
    int GetSelectedCount();

    HRESULT SelectEntry(StationEntry* entry);
    HRESULT SelectInfo(StationInfo* info);
    HRESULT SelectUrl(LPCSTR url);

    void UpdateRow(BOOL full, int row);
    HRESULT UpdateRowOf(StationInfo* info, BOOL full);
    void UpdateStatus(int row);
    HRESULT UpdateStatusOf(StationInfo* info);

    HRESULT AddUrl(CString url);
    HRESULT ImportFile(LPCSTR path);
    HRESULT DeleteRow(int row);
    HRESULT EditProperties(int row);
    void AddSelectedToFavorite(int k);
    HRESULT ExportAll(LPCSTR path);
    HRESULT ExportSelection(LPCSTR path);

    // The station search dialog: restored when it exists, else created.
    void OpenSearchDialog();
    // F3: restores the search dialog, when there is one, and finds the next match.
    void FindNextInSearchDialog();
    // Called by the dialog when its window is gone: the list deletes it.
    void SearchDialogClosed(CDlgSearchStation* dialog);

    CStationList* GetStationList() const { return m_pStationList.get(); }

    // How a wider page widens the columns (Status, Name, URL).
    static const double s_ColumnGrowth[6];

    void Sort(int iColumn, BOOL bAscending = TRUE) override;

protected:
    int OnCompareItems(LPARAM lParam1, LPARAM lParam2, int iColumn) override;

    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const override;

private:
    HRESULT Export(LPCSTR path, bool selectionOnly);
    // Inserts the entry's row at row; false when it could not.
    bool InsertRow(int row, StationEntry* entry);
    // -1 when no row shows the station.
    int FindRow(const StationEntry* entry);
    int FindRowOf(const StationInfo* info);
    // Selects that row alone and scrolls it into view; E_FAIL for -1.
    HRESULT SelectRow(int row);
    // The favourite names into the menu's first submenu (commands 100, 101, ...).
    void AddFavoriteItems(HMENU popup);
    // Destroys the search dialog's window, which hands the dialog back.
    void CloseSearchDialog();

    CCriticalSection m_cs;
    COLORREF m_crSelectedText = 0x202020;
    COLORREF m_crSelectedBack;
    COLORREF m_crEvenBack = 0xD8E6E8;
    std::unique_ptr<CStationList> m_pStationList;
    DWORD m_dwFilter = 0;
    unsigned m_nFills = 0;
    // While Sort runs by address: each listed station's address taken apart.
    std::unordered_map<const StationEntry*, StationUrlKey> m_UrlKeys;
    // Modeless; the list deletes it when its window is gone and closes it
    // when the list goes.
    std::unique_ptr<CDlgSearchStation> m_pSearchDlg;
};

// How two rows compare, by column (the list's sort); exposed for tests.
int CompareStationColumn(const StationEntry& a, const StationEntry& b, int column);
