/*
 * Sends requests to open something through one replaceable pointer and falls back to ShellExecute
 * when none is set.
 */
#include "ShellLauncher.h"

#include <shellapi.h>

namespace {

class CShellExecuteLauncher : public IShellLauncher
{
public:
    bool Open(HWND hOwner, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder, int nShow) override
    {
        // ShellExecute reports success by a value above 32.
        return reinterpret_cast<INT_PTR>(ShellExecuteA(hOwner, "open", lpszFile, lpszParameters, lpszFolder, nShow)) >
               32;
    }
};

CShellExecuteLauncher g_shellExecute;
// Not owned: nothing here deletes it, so a launcher put in place must live until it is replaced.
IShellLauncher* g_pLauncher = nullptr;

}  // namespace

IShellLauncher& GetShellLauncher()
{
    return g_pLauncher != nullptr ? *g_pLauncher : g_shellExecute;
}

// Passing the returned pointer back later restores the earlier state, also when it is null.
IShellLauncher* SetShellLauncher(IShellLauncher* pLauncher)
{
    IShellLauncher* pPrevious = g_pLauncher;
    g_pLauncher = pLauncher;
    return pPrevious;
}
