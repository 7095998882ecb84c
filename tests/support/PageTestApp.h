// An application for page tests: its profile lives under a registry key of
// its own, removed at the end, and it answers the pages' message boxes itself.
#pragma once

#include <afxwin.h>

#include <deque>
#include <string>
#include <vector>

class PageTestApp : public CWinApp
{
public:
    // name: the application name; the profile key is made unique from it.
    explicit PageTestApp(LPCSTR name);
    ~PageTestApp() override;

    // Keeps the box's string id (0 for a text) and text; answers with the
    // next queued answer, else IDOK.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;
    // The boxes shown so far, one a line, for failure messages.
    std::string Messages() const;

    CString m_strCompany;
    std::vector<UINT> messages;
    std::vector<CString> messageTexts;
    std::deque<int> answers;
};
