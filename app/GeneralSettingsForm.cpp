#include "GeneralSettingsForm.h"

#include "res/BravikResource.h"

IMPLEMENT_DYNCREATE(CGeneralSettingsForm, CWharfFormView)

CGeneralSettingsForm::CGeneralSettingsForm() : CWharfFormView(IDD_GENERAL_SETTINGS_FORM)
{
}
