// An application for the scan's tests: its profile lives under a registry
// key of its own (removed when the test ends) and its message boxes are
// recorded and answered with OK at once.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <vector>

class ScanTestApp : public CWinApp
{
public:
    ScanTestApp();
    ~ScanTestApp() override;

    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    struct Message
    {
        UINT id;
        CString text;
        UINT type;
    };
    std::vector<Message> messages;

private:
    CString m_strCompany;
};

class ScanTest : public testing::Test
{
protected:
    ScanTestApp app;
};
