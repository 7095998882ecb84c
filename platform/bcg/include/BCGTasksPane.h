// The tasks pane's groups and tasks as far as the visual manager draws them.
#pragma once

#include <afxwin.h>

class CBCGTasksPane;
class CBCGTasksGroup;

class CBCGTask : public CObject
{
public:
    CBCGTask(CBCGTasksGroup* pGroup, LPCSTR lpszName, int nIcon, UINT uiCommandID)
        : m_pGroup(pGroup), m_strName(lpszName), m_nIcon(nIcon), m_uiCommandID(uiCommandID)
    {
    }

    CBCGTasksGroup* m_pGroup;
    CString m_strName;
    int m_nIcon;
    UINT m_uiCommandID;
    BOOL m_bEnabled = TRUE;
    CRect m_rect;
};

class CBCGTasksGroup : public CObject
{
public:
    CBCGTasksGroup(CBCGTasksPane* pPane, LPCSTR lpszName, BOOL bIsSpecial, HICON hIcon = nullptr)
        : m_pPane(pPane), m_strName(lpszName), m_bIsSpecial(bIsSpecial), m_hIcon(hIcon)
    {
        if (hIcon != nullptr)
            m_sizeIcon = CSize(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON));
    }

    CBCGTasksPane* m_pPane;
    CString m_strName;
    BOOL m_bIsSpecial;
    BOOL m_bIsCollapsed = FALSE;
    HICON m_hIcon;
    CSize m_sizeIcon;
    // The caption's rectangle.
    CRect m_rect;
};

class CBCGTasksPane : public CWnd
{
    DECLARE_DYNAMIC(CBCGTasksPane)
public:
    // -1: the visual manager's offsets.
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
};
