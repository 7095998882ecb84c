// The radio page's station list: six columns (status, name, URL, genre,
// bit rate, type) over the process's station list, which it owns, filtered
// by the favourites view mask. The list view is made with LVS_OWNERDATA: it
// keeps only the row count and the selection, and asks for the texts of the
// rows it shows; the control keeps the station of each row. Every operation
// holds the control's critical section.
#pragma once

#include <XListCtrl.h>

#include <afxmt.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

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

    // Orders the stations by the column; the selected stations stay selected.
    void Sort(int iColumn, BOOL bAscending = TRUE) override;

protected:
    // The cell as painted: the row's stripe colour, the window's text colour.
    XListCell* GetCell(int nItem, int nSubItem) const override;

    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    bool GetSelectedRowColors(COLORREF& crText, COLORREF& crBack) const override;

private:
    static const int kColumnCount = 6;
    using RowTexts = std::array<CString, kColumnCount>;

    HRESULT Export(LPCSTR path, bool selectionOnly);
    // Deselects every row and takes the focus away (quick when nothing is selected).
    void ClearSelection();
    // Makes the stations the rows, none selected.
    void ShowRows(std::vector<StationEntry*> rows);
    // The texts of a station as it is now: its running state's, else its own.
    static CString CurrentText(const StationEntry& entry, int column);
    static RowTexts CurrentTexts(const StationEntry& entry);
    // What the row shows: the texts kept when it was last filled or updated,
    // else the station's current texts.
    CString ShownText(int row, int column) const;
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
    // The station of each row.
    std::vector<StationEntry*> m_rows;
    // The texts kept for stations with a running state, which may differ
    // from what the row shows until the row is updated.
    std::unordered_map<const StationEntry*, RowTexts> m_shown;
    // The cells handed out for painting, one per column.
    mutable std::array<XListCell, kColumnCount> m_cells;
    // Modeless; the list deletes it when its window is gone and closes it
    // when the list goes.
    std::unique_ptr<CDlgSearchStation> m_pSearchDlg;
};

// How two rows compare, by column (the list's sort); exposed for tests.
int CompareStationColumn(const StationEntry& a, const StationEntry& b, int column);
