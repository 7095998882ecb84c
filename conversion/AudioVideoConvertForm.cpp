#include "AudioVideoConvertForm.h"

#include "ConversionResource.h"

IMPLEMENT_DYNCREATE(CAudioVideoConvertForm, CWharfFormView)

CAudioVideoConvertForm::CAudioVideoConvertForm() : CWharfFormView(IDD_AUDIO_VIDEO_CONVERT_FORM)
{
}
