// The audio capture page (view 1). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CCaptureForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CCaptureForm)
public:
    CCaptureForm();
};
