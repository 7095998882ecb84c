/*
 * Keeps at most one search dialog for the list: it is restored while it exists, and once its
 * window is gone SearchDialogClosed frees it.
 */
#include "StationListCtrl.h"

#include "DlgSearchStation.h"

void CStationListCtrl::OpenSearchDialog()
{
    if (m_pSearchDlg) {
        m_pSearchDlg->ShowWindow(SW_RESTORE);
        return;
    }
    // A window that fails while it is made is gone again before Open returns.
    auto dialog = std::make_unique<CDlgSearchStation>(this);
    if (dialog->Open())
        m_pSearchDlg = std::move(dialog);
}

void CStationListCtrl::FindNextInSearchDialog()
{
    if (!m_pSearchDlg)
        return;
    m_pSearchDlg->ShowWindow(SW_RESTORE);
    m_pSearchDlg->FindNext();
}

void CStationListCtrl::SearchDialogClosed(CDlgSearchStation* dialog)
{
    // A dialog that fails inside Open is not the member yet, so OpenSearchDialog's local pointer
    // deletes it.
    if (m_pSearchDlg.get() == dialog)
        m_pSearchDlg.reset();
}

void CStationListCtrl::CloseSearchDialog()
{
    if (m_pSearchDlg)
        m_pSearchDlg->DestroyWindow();
}
