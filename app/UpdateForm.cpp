#include "UpdateForm.h"

#include "res/BravikResource.h"

IMPLEMENT_DYNCREATE(CUpdateForm, CWharfFormView)

CUpdateForm::CUpdateForm() : CWharfFormView(IDD_UPDATE_FORM)
{
}
