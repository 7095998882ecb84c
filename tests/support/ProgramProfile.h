// The profile of a program started by a test: under a key of its own, as
// of a program that ran before, so the start asks no update question.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// Empties the profile under key (below HKEY_CURRENT_USER) and answers the
// first start's question ahead.
inline void ResetProgramProfile(const char* key)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
    DWORD firstRun = 0;
    RegSetKeyValueA(HKEY_CURRENT_USER, (std::string(key) + "\\Settings").c_str(), "FirstTimeRun", REG_DWORD, &firstRun,
                    sizeof(firstRun));
}

// Ends the application started in the test's own process and removes its
// profile, the user's and the machine's.
template <class App>
void EndProgramInProcess(App& app, const char* key)
{
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
    app.ExitInstance();
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
}

}  // namespace testsupport
