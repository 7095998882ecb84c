#include "IRadioForm.h"

CComboBox* CIRadioForm::GetFavoritesCombo() { return nullptr; }
void CIRadioForm::FillFavoritesCombo(DWORD) {}
LRESULT CIRadioForm::OnResetToolbar(WPARAM, LPARAM) { return 0; }
LRESULT CIRadioForm::OnSelectFavorite(WPARAM, LPARAM) { return 0; }
void CIRadioForm::ApplyFavoriteFilter() {}
void CIRadioForm::OnFavoriteCommand(UINT) {}
void CIRadioForm::OnUpdateFavoriteCommand(CCmdUI*) {}
void CIRadioForm::OnOrganizeFavorites() {}
void CIRadioForm::OnNewFavorite() {}
