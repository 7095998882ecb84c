/*
 * Keeps the toolbar's favourites combo, the filtered station list and the stations' favourite bits
 * in step. ApplyFavoriteFilter reads the mask from the combo, refills the list and stores the mask
 * in the profile, so the combo has to be filled or selected before it runs. OnFavoriteCommand
 * changes the bits of the selected stations and marks the list dirty.
 */
#include "IRadioForm.h"

#include "FavoriteComboButton.h"
#include "FavoritesDlg.h"

#include <RadioProfileKeys.h>
#include <RadioResource.h>
#include <StationList.h>

#include <afxcoll.h>

namespace {

// The page's toolbar resource; its button 32826 becomes the favourites combo.
const UINT kPageToolBar = 1099;
// The command's offset from 100 is the favourite's index: 103 means index 3.
const UINT kFirstFavoriteCommand = 100;
const UINT kLastFavoriteCommand = 199;
const DWORD kKeepCurrentItem = static_cast<DWORD>(-1);

// The last button of the bar when it is the favourites combo.
CFavoriteComboButton* FavoriteButton(const CBCGToolBar& bar)
{
    // The combo must stay the last button; with another kind of button there the cast gives null,
    // which callers test for.
    return dynamic_cast<CFavoriteComboButton*>(bar.GetButton(bar.GetCount() - 1));
}

}  // namespace

CComboBox* CIRadioForm::GetFavoritesCombo()
{
    CFavoriteComboButton* pButton = FavoriteButton(m_ToolBar);
    return pButton != nullptr ? pButton->GetComboBox() : nullptr;
}

void CIRadioForm::FillFavoritesCombo(DWORD select)
{
    CFavoriteComboButton* pButton = FavoriteButton(m_ToolBar);
    if (pButton == nullptr)
        return;
    pButton->FillFavorites(GetStationList(), select == kKeepCurrentItem);
    // Sent, so the new filter is in place on return. With kKeepCurrentItem nothing is sent, and
    // the callers here apply the filter themselves.
    if (select != kKeepCurrentItem && GetStationList() != nullptr)
        SendMessage(WM_RADIO_SELECT_FAVORITE, select);
}

LRESULT CIRadioForm::OnResetToolbar(WPARAM wParam, LPARAM)
{
    if (wParam == kPageToolBar)
        m_ToolBar.ReplaceButton(ID_RADIO_FAVORITES_COMBO, CFavoriteComboButton());
    return 0;
}

LRESULT CIRadioForm::OnSelectFavorite(WPARAM wParam, LPARAM)
{
    CFavoriteComboButton* pButton = FavoriteButton(m_ToolBar);
    if (pButton == nullptr || pButton->GetComboBox() == nullptr)
        return 0;
    // Selection comes first because ApplyFavoriteFilter takes its mask from the combo, not from
    // wParam.
    pButton->SelectFavorite(static_cast<DWORD>(wParam));
    ApplyFavoriteFilter();
    return 0;
}

void CIRadioForm::ApplyFavoriteFilter()
{
    CWaitCursor wait;
    CObList buttons;
    CBCGToolBar::GetCommandButtons(ID_RADIO_FAVORITES_COMBO, buttons);
    CBCGToolbarComboBoxButton* pCombo = nullptr;
    for (POSITION pos = buttons.GetHeadPosition(); pos != nullptr && pCombo == nullptr;)
        pCombo = dynamic_cast<CBCGToolbarComboBoxButton*>(buttons.GetNext(pos));
    if (pCombo == nullptr)
        return;
    const DWORD mask = static_cast<DWORD>(pCombo->GetItemData());
    m_ListCtrl.Fill(mask);
    if (CWinApp* pApp = AfxGetApp())
        pApp->WriteProfileInt(kKorSettingsSection, kRadioFavoriteKey, static_cast<int>(mask));
}

void CIRadioForm::OnFavoriteCommand(UINT nID)
{
    CStationList* pList = GetStationList();
    if (pList == nullptr)
        return;
    if (nID >= kFirstFavoriteCommand && nID <= kLastFavoriteCommand) {
        const int k = static_cast<int>(nID - kFirstFavoriteCommand);
        // A favourite without a bit (beyond the 31st) takes no stations.
        if (FavoriteBit(k) != 0)
            m_ListCtrl.AddSelectedToFavorite(k);
    } else if (nID == ID_RADIO_REMOVE_FROM_FAVORITE) {
        // The shown filter tells which favourites to leave: with mask 4, a station with bits 6
        // keeps 2. A mask of 0 changes nothing.
        const DWORD mask = m_ListCtrl.GetFilter();
        for (int row = m_ListCtrl.GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = m_ListCtrl.GetNextItem(row, LVNI_SELECTED)) {
            if (StationEntry* pEntry = m_ListCtrl.GetEntry(row))
                pEntry->m_dwFavorites &= ~mask;
        }
        // Posted, so it is handled after this handler has returned and the bits are changed.
        PostMessage(WM_COMMAND, ID_RADIO_FAVORITES_COMBO);
    } else {
        // Other commands leave without marking the list dirty.
        return;
    }
    pList->SetDirty();
}

void CIRadioForm::OnUpdateFavoriteCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_ListCtrl.GetSelectedCount() > 0);
}

void CIRadioForm::OnOrganizeFavorites()
{
    CFavoritesDlg dialog(this, GetStationList());
    if (dialog.DoModal() != IDOK)
        return;
    // The combo is refilled before the filter is applied, which reads its current item.
    FillFavoritesCombo(kKeepCurrentItem);
    ApplyFavoriteFilter();
}

void CIRadioForm::OnNewFavorite()
{
    CFavoritesDlg dialog(this, GetStationList(), TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    // A negative index means no favourite was added. The selected stations are added before the
    // list is refilled.
    if (dialog.m_nAddedIndex >= 0)
        m_ListCtrl.AddSelectedToFavorite(dialog.m_nAddedIndex);
    FillFavoritesCombo(kKeepCurrentItem);
    ApplyFavoriteFilter();
}
