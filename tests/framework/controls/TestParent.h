// A plain framework window that parents controls in the tests and records
// the notifications it receives.
#pragma once

#include <afxwin.h>

#include <vector>

class CTestParent : public CWnd
{
public:
    CTestParent();
    ~CTestParent() override;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::vector<UINT> notifications;  // codes of WM_NOTIFY
    std::vector<WPARAM> commands;     // wParams of WM_COMMAND
};
