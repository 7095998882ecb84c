#include "AboutForm.h"

#include "res/BravikResource.h"

IMPLEMENT_DYNCREATE(CAboutForm, CWharfFormView)

CAboutForm::CAboutForm() : CWharfFormView(IDD_ABOUT_FORM)
{
}
