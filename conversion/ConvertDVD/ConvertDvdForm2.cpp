#include "ConvertDvdForm2.h"

#include "../ConversionResource.h"

IMPLEMENT_DYNCREATE(CConvertDvdForm2, CWharfFormView)

CConvertDvdForm2::CConvertDvdForm2() : CWharfFormView(IDD_CONVERT_DVD_FORM)
{
}
