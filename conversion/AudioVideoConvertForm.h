// The audio/video conversion page (view 3). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CAudioVideoConvertForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CAudioVideoConvertForm)
public:
    CAudioVideoConvertForm();
};
