/*
 * Wraps a menu handle and keeps the thread's handle map in step with it. Attach and Detach change
 * the map and the member together, and DestroyMenu, which the destructor also calls, destroys a
 * menu that is still attached.
 */
#include "ThreadState.h"

#include <vector>

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    return AfxGetThreadState().menus.FromHandle(hMenu, [] { return new CMenu; });
}

void PASCAL CMenu::DeleteTempMap()
{
    AfxGetThreadState().menus.DeleteTemporary();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // A menu resource that failed to load arrives here as null, so LoadMenu returns FALSE.
    if (hMenu == nullptr)
        return FALSE;
    AfxGetThreadState().menus.SetPermanent(hMenu, this);
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu != nullptr)
        AfxGetThreadState().menus.RemovePermanent(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detaching first removes the map entry before the handle becomes invalid.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call just measures: a text of 5 characters gets a buffer of 6 bytes, and a missing
    // item gets one byte and an empty string.
    int length = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    int n = ::GetMenuStringA(m_hMenu, nIDItem, buffer.data(), length + 1, nFlags);
    rString = CString(buffer.data(), n);
    return n;
}
