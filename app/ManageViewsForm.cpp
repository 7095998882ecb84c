#include "ManageViewsForm.h"

#include "res/BravikResource.h"

IMPLEMENT_DYNCREATE(CManageViewsForm, CWharfFormView)

CManageViewsForm::CManageViewsForm() : CWharfFormView(IDD_MANAGE_VIEWS_FORM)
{
}
