#include "StationListCtrl.h"

#include "DlgSearchStation.h"

void CStationListCtrl::OpenSearchDialog()
{
    if (m_pSearchDlg != nullptr) {
        m_pSearchDlg->ShowWindow(SW_RESTORE);
        return;
    }
    auto* dialog = new CDlgSearchStation(this);
    if (dialog->GetSafeHwnd() == nullptr) {
        delete dialog;
        return;
    }
    m_pSearchDlg = dialog;
}

void CStationListCtrl::FindNextInSearchDialog()
{
    if (m_pSearchDlg == nullptr)
        return;
    m_pSearchDlg->ShowWindow(SW_RESTORE);
    m_pSearchDlg->FindNext();
}
