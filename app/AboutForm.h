// The about page (view 19). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CAboutForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CAboutForm)
public:
    CAboutForm();
};
