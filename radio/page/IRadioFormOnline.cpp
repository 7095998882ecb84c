#include "IRadioForm.h"

void CIRadioForm::OnlineStationCheck() {}
void CIRadioForm::OnAddStationByUrl() {}
void CIRadioForm::OnUpdateStationList() {}
void CIRadioForm::OnOnlineSearch() {}
LRESULT CIRadioForm::OnOnlineCheck(WPARAM, LPARAM) { return 0; }
