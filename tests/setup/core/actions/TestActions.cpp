// The test product's custom actions: each ends the install with a result of
// the engine without a word to the user.
#include <windows.h>
#include <msi.h>

extern "C" __declspec(dllexport) UINT __stdcall FailInstall(MSIHANDLE)
{
    return ERROR_INSTALL_FAILURE;
}

extern "C" __declspec(dllexport) UINT __stdcall EndAsCancelled(MSIHANDLE)
{
    return ERROR_INSTALL_USEREXIT;
}
