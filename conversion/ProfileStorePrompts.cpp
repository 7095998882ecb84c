/*
 * Puts yes/no questions and error messages in MFC message boxes and hands addresses to the shell,
 * through one shared object that GetSystemProfileStorePrompts builds on its first call and returns
 * by reference.
 */
#include "ProfileStorePrompts.h"

#include <afxwin.h>
#include <shellapi.h>

namespace {

class CSystemProfileStorePrompts : public IProfileStorePrompts
{
public:
    bool AskYesNo(const CString& question) override
    {
        return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void OpenAddress(const CString& address) override
    {
        ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    }
    void ShowError(const CString& message) override { AfxMessageBox(message, MB_OK | MB_ICONSTOP); }
};

}  // namespace

IProfileStorePrompts& GetSystemProfileStorePrompts()
{
    static CSystemProfileStorePrompts prompts;
    return prompts;
}
