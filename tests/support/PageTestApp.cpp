/*
 * Gives each application object a registry key built from its name, process id and tick count, and
 * records message boxes instead of showing them, answering from a queue.
 */
#include "PageTestApp.h"

#include <shlwapi.h>

PageTestApp::PageTestApp(LPCSTR name) : CWinApp(name)
{
    CString key(name);
    key.Remove(' ');
    m_strCompany.Format("%s-%lu-%lu", key.GetString(), GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

PageTestApp::~PageTestApp()
{
    // SetRegistryKey puts the profile below Software and the company name, so deleting that key
    // takes the whole profile along.
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

int PageTestApp::DoMessageBox(LPCSTR lpszPrompt, UINT, UINT nIDPrompt)
{
    messages.push_back(nIDPrompt);
    messageTexts.push_back(lpszPrompt);
    if (answers.empty())
        return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string PageTestApp::Messages() const
{
    std::string text;
    for (size_t i = 0; i < messages.size(); ++i)
        text += std::to_string(messages[i]) + ": " + messageTexts[i].GetString() + "\n";
    return text;
}
