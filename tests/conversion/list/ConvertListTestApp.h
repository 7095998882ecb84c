// An application for the conversion list's tests: its profile lives under a
// registry key of its own (removed when the test ends) and its message boxes
// are recorded and answered with OK at once.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <vector>

class CConvertListTestApp : public CWinApp
{
public:
    CConvertListTestApp();
    ~CConvertListTestApp() override;

    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    struct Message
    {
        CString text;
        UINT type;
    };
    std::vector<Message> m_messages;

private:
    CString m_strCompany;
};

class ConvertListTest : public testing::Test
{
protected:
    CConvertListTestApp m_app;
};
