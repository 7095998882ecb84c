#include "IRadioForm.h"

void CIRadioForm::OnChangeFilter() {}
