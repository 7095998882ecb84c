/*
 * Holds the process-wide instance and resource handles. An unset resource handle falls back to the
 * instance handle, and an unset instance handle to the executable's module.
 */
#include "afxbase.h"

namespace {
HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return g_hInstance != nullptr ? g_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResource != nullptr ? g_hResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResource = hInstResource;
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_hInstance = hInstance;
}

BOOL AFXAPI AfxIsDLL()
{
    return FALSE;
}
