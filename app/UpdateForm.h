// The update page (view 16). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CUpdateForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CUpdateForm)
public:
    CUpdateForm();
};
