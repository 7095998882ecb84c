/*
 * Edits the favourites as rows of a list control and changes the station list only when OK is
 * pressed. A row's item data remembers which favourite it was filled from, so renaming and
 * deleting rows does not lose that link. OnOK turns the data back into indexes, lets
 * ApplyFavoriteRows decide what is kept, and leaves the new favourite's index for the caller.
 */
#include "FavoritesDlg.h"

#include "FavoriteRows.h"
#include "ListEditDialog.h"

#include <KorAppHelpers.h>
#include <KorWindowUtils.h>
#include <RadioResource.h>
#include <StationList.h>
#include <PlsFile.h>

IMPLEMENT_DYNAMIC(CFavoritesDlg, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CFavoritesDlg, CKORResizeableDialog)
    ON_COMMAND(ID_RADIO_ADD_ENTRY, &CFavoritesDlg::OnAddEntry)
    ON_COMMAND(ID_RADIO_DELETE_ENTRIES, &CFavoritesDlg::OnDeleteEntries)
    ON_NOTIFY(NM_DBLCLK, IDC_RADIO_FAVORITES_LIST, &CFavoritesDlg::OnListDblClk)
END_MESSAGE_MAP()

namespace {
// The row data: the favourite's index + 1; 0 for an added row.
const DWORD kAddedRow = 0;
}  // namespace

CFavoritesDlg::CFavoritesDlg(CWnd* pParent, CStationList* pStationList, BOOL bStartWithNewEntry)
    : CKORResizeableDialog(IDD_RADIO_FAVORITES, pParent),
      m_pStationList(pStationList),
      m_bStartWithNewEntry(bStartWithNewEntry)
{
}

CFavoritesDlg::~CFavoritesDlg() = default;

void CFavoritesDlg::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RADIO_FAVORITES_LIST, m_List);
    DDX_Control(pDX, IDOK, m_OkButton);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
}

BOOL CFavoritesDlg::PreTranslateMessage(MSG* pMsg)
{
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    // An open cell editor is offered the key first; the dialog would take Enter as OK and Escape
    // as Cancel.
    if (RouteKeyToListEdit(pMsg, m_List))
        return TRUE;
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

BOOL CFavoritesDlg::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    // Without its toolbar the dialog closes as cancelled, so the favourites stay as they were.
    if (!SetUpListEditDialog(*this, m_ToolBar, IDC_RADIO_FAVORITES_TOOLBAR, m_OkButton, m_CancelButton)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_List.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    CRect client;
    m_List.GetClientRect(client);
    // Multiplying before dividing keeps the integer result useful: a width of 333 gives columns of
    // 233 and 99.
    m_List.InsertColumn(0, LoadModuleString(IDS_RADIO_FAVORITE_NAME), LVCFMT_LEFT, client.Width() * 70 / 100);
    m_List.InsertColumn(1, LoadModuleString(IDS_RADIO_FAVORITE_IN_USE), LVCFMT_LEFT, client.Width() * 30 / 100);
    if (m_pStationList != nullptr) {
        const CPlsFile& file = m_pStationList->GetPlsFile();
        for (int k = 0; k < file.GetFavoriteCount(); ++k) {
            const int row = m_List.InsertItem(k, file.GetFavorite(k));
            m_List.SetItemData(row, static_cast<DWORD>(k + 1));
            m_List.SetEdit(row, 0);
            const DWORD bit = FavoriteBit(k);
            // A favourite whose bit is 0 is shown as not in use without asking the list.
            const bool inUse = bit != 0 && m_pStationList->AnyInFavorites(bit) != 0;
            m_List.SetItemText(row, 1, LoadModuleString(inUse ? IDS_RADIO_YES : IDS_RADIO_NO));
        }
    }

    BindControlFactors(IDC_RADIO_FAVORITES_LIST, {0.7, 0.3}, 0, 0, 1, 1);
    KorAddChildToolTips(this, m_ToolTip);

    if (!m_bStartWithNewEntry)
        return TRUE;
    OnAddEntry();
    // FALSE keeps the focus OnAddEntry has set; TRUE would let the dialog move it to its first
    // control.
    return FALSE;
}

void CFavoritesDlg::OnAddEntry()
{
    const int count = m_List.GetItemCount();
    // The limit is the number of mask bits, since a favourite beyond it could not be shown on its
    // own.
    if (count >= kFavoriteBitCount) {
        AfxMessageBox(LoadModuleString(IDS_RADIO_TOO_MANY_FAVORITES), MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<CString> names;
    // Names come from the rows, so additions and renames not yet confirmed count as taken.
    for (int row = 0; row < count; ++row)
        names.push_back(m_List.GetItemText(row, 0));
    const int row = m_List.InsertItem(count, NewFavoriteName(names));
    if (row < 0)
        return;
    m_List.SetItemData(row, kAddedRow);
    m_List.SetItemText(row, 1, LoadModuleString(IDS_RADIO_NO));
    m_List.SetEdit(row, 0);
    m_List.SetFocus();
    m_List.SetCurSel(row, TRUE);
    m_List.EditCell(row, 0);
}

void CFavoritesDlg::OnDeleteEntries()
{
    DeleteSelectedRows(m_List);
}

void CFavoritesDlg::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // With several rows selected it would be unclear which one to edit, so nothing happens.
    if (m_List.GetSelectedCount() == 1)
        m_List.EditCell(m_List.GetNextItem(-1, LVNI_SELECTED), 0);
}

void CFavoritesDlg::OnOK()
{
    if (m_pStationList != nullptr) {
        std::vector<FavoriteRow> rows;
        // Data 3 becomes index 2, and the 0 of an added row becomes -1, which is what FavoriteRow
        // expects for it.
        for (int row = 0; row < m_List.GetItemCount(); ++row)
            rows.push_back({m_List.GetItemText(row, 0), static_cast<int>(m_List.GetCellData(row, 0)) - 1});
        m_nAddedIndex = ApplyFavoriteRows(*m_pStationList, rows);
    }
    CKORResizeableDialog::OnOK();
}
