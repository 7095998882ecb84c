// The general settings page (view 13). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CGeneralSettingsForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CGeneralSettingsForm)
public:
    CGeneralSettingsForm();
};
