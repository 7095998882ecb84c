#include "CaptureForm.h"

#include "AudioToolsResource.h"

IMPLEMENT_DYNCREATE(CCaptureForm, CWharfFormView)

CCaptureForm::CCaptureForm() : CWharfFormView(IDD_CAPTURE_FORM)
{
}
