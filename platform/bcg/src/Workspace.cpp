/*
 * Holds the library-wide managers and the resource module handle. Workspaces create the managers
 * on request, all workspaces share them, and BCGCBProCleanUp frees them, not the workspace
 * destructor.
 */
#include "BCGCBProInc.h"

CBCGShellManager* g_pShellManager = nullptr;
CBCGContextMenuManager* g_pContextMenuManager = nullptr;
CBCGKeyboardManager* g_pKeyboardManager = nullptr;

namespace {
HINSTANCE g_hResource = nullptr;
}

void BCGCBProSetResourceHandle(HINSTANCE hinstResDLL)
{
    g_hResource = hinstResDLL;
}

HINSTANCE BCGCBProGetResourceHandle()
{
    // Until a resource module is set, or after it is set to null, resources come from the
    // application's own instance.
    return g_hResource != nullptr ? g_hResource : AfxGetInstanceHandle();
}

// Clearing each pointer makes a second call harmless and lets the Init methods create the managers
// anew.
void BCGCBProCleanUp()
{
    delete g_pShellManager;
    g_pShellManager = nullptr;
    delete g_pContextMenuManager;
    g_pContextMenuManager = nullptr;
    delete g_pKeyboardManager;
    g_pKeyboardManager = nullptr;
    CBCGVisualManager::DestroyInstance();
}

CBCGWorkspace::CBCGWorkspace(BOOL bResourceSmartUpdate) : m_bResourceSmartUpdate(bResourceSmartUpdate)
{
}

CBCGWorkspace::~CBCGWorkspace() = default;

void CBCGWorkspace::SetRegistryBase(LPCSTR lpszSectionName)
{
    m_strRegSection = lpszSectionName;
}

BOOL CBCGWorkspace::InitShellManager()
{
    // Repeated calls keep the existing manager.
    if (g_pShellManager == nullptr)
        g_pShellManager = new CBCGShellManager;
    return TRUE;
}

BOOL CBCGWorkspace::InitContextMenuManager()
{
    if (g_pContextMenuManager == nullptr)
        g_pContextMenuManager = new CBCGContextMenuManager;
    return TRUE;
}

BOOL CBCGWorkspace::InitKeyboardManager()
{
    if (g_pKeyboardManager == nullptr)
        g_pKeyboardManager = new CBCGKeyboardManager;
    return TRUE;
}

IMPLEMENT_DYNAMIC(CBCGButton, CButton)

BOOL CBCGButton::m_bWinXPTheme = FALSE;
