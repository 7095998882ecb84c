// The component pack's workspace: the application part that owns the
// pack's managers, and the pack's global resource handle and clean-up.
#pragma once

#include <afxwin.h>

#include "BCGContextMenuManager.h"
#include "BCGControlBars.h"
#include "BCGDialog.h"
#include "BCGGlobals.h"
#include "BCGListCtrl.h"
#include "BCGMaskEdit.h"
#include "BCGMenuImages.h"
#include "BCGPropList.h"
#include "BCGShellManager.h"
#include "BCGTasksPane.h"
#include "BCGVisualManager.h"

// The module the pack loads its own resources from (the program when not set).
void BCGCBProSetResourceHandle(HINSTANCE hinstResDLL);
HINSTANCE BCGCBProGetResourceHandle();
// Deletes the managers that the workspace made and the visual manager.
void BCGCBProCleanUp();

class CBCGKeyboardManager
{
};

extern CBCGShellManager* g_pShellManager;
extern CBCGContextMenuManager* g_pContextMenuManager;
extern CBCGKeyboardManager* g_pKeyboardManager;

class CBCGWorkspace
{
public:
    explicit CBCGWorkspace(BOOL bResourceSmartUpdate = FALSE);
    virtual ~CBCGWorkspace();
    CBCGWorkspace(const CBCGWorkspace&) = delete;
    CBCGWorkspace& operator=(const CBCGWorkspace&) = delete;

    // The profile section under which the pack keeps its state.
    void SetRegistryBase(LPCSTR lpszSectionName);
    const CString& GetRegistryBase() const { return m_strRegSection; }

    // Each makes its manager once; TRUE.
    BOOL InitShellManager();
    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();

protected:
    BOOL m_bResourceSmartUpdate;
    CString m_strRegSection;
};

class CBCGButton : public CButton
{
    DECLARE_DYNAMIC(CBCGButton)
public:
    // Buttons of the pack draw with the XP theme when it is on.
    static void EnableWinXPTheme(BOOL bEnable = TRUE) { m_bWinXPTheme = bEnable; }
    static BOOL IsWinXPThemeEnabled() { return m_bWinXPTheme; }

private:
    static BOOL m_bWinXPTheme;
};
