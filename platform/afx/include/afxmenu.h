// CMenu: a menu handle with its operations. A menu that the object created
// or loaded is destroyed with the object unless it was detached.
#pragma once

#include "afxwnd.h"

// The inline members pass m_hMenu to Windows without testing it, and the result is the answer
// Windows gives. Item text goes to the ANSI functions, so strings are in the ANSI code page.
class CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    static CMenu* PASCAL FromHandle(HMENU hMenu);
    static void PASCAL DeleteTempMap();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
    HMENU GetSafeHmenu() const
    {
        return this == nullptr ? nullptr : m_hMenu;
    }
#pragma GCC diagnostic pop
    operator HMENU() const
    {
        return m_hMenu;
    }

    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    // The new handle goes straight to Attach, and Attach's answer is the result. When Windows
    // cannot make the menu, Attach receives null.
    BOOL CreateMenu()
    {
        return Attach(::CreateMenu());
    }
    BOOL CreatePopupMenu()
    {
        return Attach(::CreatePopupMenu());
    }
    // From the resource module.
    BOOL LoadMenu(LPCSTR lpszResourceName);
    // MAKEINTRESOURCEA puts the number itself into the pointer value, so id 128 travels as the
    // pointer 0x80 and must fit in 16 bits.
    BOOL LoadMenu(UINT nIDResource)
    {
        return LoadMenu(MAKEINTRESOURCEA(nIDResource));
    }
    BOOL DestroyMenu();

    // nFlags decides how the other two arguments are read: with MF_POPUP, nIDNewItem is the handle
    // of a submenu and not a command id.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr)
    {
        return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
    }
    // Takes the item out but leaves its submenu alive, so the submenu's handle can still be used
    // and someone must destroy it. DeleteMenu destroys the submenu as well.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags)
    {
        return ::RemoveMenu(m_hMenu, nPosition, nFlags);
    }
    BOOL DeleteMenu(UINT nPosition, UINT nFlags)
    {
        return ::DeleteMenu(m_hMenu, nPosition, nFlags);
    }
    // Returns the previous state; for an item that does not exist this is -1, seen here as
    // 0xFFFFFFFF.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
    {
        return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
    }
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
    {
        return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
    }
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
    {
        return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
    }
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE)
    {
        return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
    }
    // The last two arguments change places on the way to Windows. Without a default item the
    // answer is 0xFFFFFFFF.
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE)
    {
        return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
    }
    // Windows reports failure as -1, which the cast turns into 4294967295. Test for that before
    // using the count as a loop limit.
    UINT GetMenuItemCount() const
    {
        return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
    }
    // An item that opens a submenu answers 0xFFFFFFFF, not an id.
    UINT GetMenuItemID(int nPos) const
    {
        return ::GetMenuItemID(m_hMenu, nPos);
    }
    UINT GetMenuState(UINT nID, UINT nFlags) const
    {
        return ::GetMenuState(m_hMenu, nID, nFlags);
    }
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The caller fills in cbSize and fMask first; fMask selects which fields are read back.
    BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
    {
        return ::GetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
    }
    BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE)
    {
        return ::SetMenuItemInfoA(m_hMenu, uItem, fByPos, lpMenuItemInfo);
    }
    // An item that opens no submenu gives a null handle, and that null is what FromHandle
    // receives.
    CMenu* GetSubMenu(int nPos) const
    {
        return FromHandle(::GetSubMenu(m_hMenu, nPos));
    }
    // With TPM_RETURNCMD the chosen command, else whether the menu was shown.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr)
    {
        return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
    }

    HMENU m_hMenu = nullptr;
};
