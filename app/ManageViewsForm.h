// The view management page (view 14). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CManageViewsForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CManageViewsForm)
public:
    CManageViewsForm();
};
