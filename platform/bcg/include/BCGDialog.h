// The component pack's dialog: the base of the framework's resizeable dialogs.
#pragma once

#include <afxwin.h>

class CBCGDialog : public CDialog
{
    DECLARE_DYNAMIC(CBCGDialog)
public:
    CBCGDialog() = default;
    explicit CBCGDialog(UINT nIDTemplate, CWnd* pParent = nullptr) : CDialog(nIDTemplate, pParent) {}
};
