// The framework's application base: the application object's names, the
// registry root and the write tests of the start-up.
#pragma once

#include <afxwin.h>

class CKORWinAppBase : public CWinApp
{
public:
    CKORWinAppBase();
    ~CKORWinAppBase() override;

    CString GetCompanyName() const { return m_strRegCompany; }
    // The display name when set, else the product name.
    CString GetAppDataName() const { return m_strDisplayName.IsEmpty() ? m_strRegProduct : m_strDisplayName; }

    BOOL m_bRestrictedUser = TRUE;
    BOOL m_bMachineKeyWritable = FALSE;
    BOOL m_bProgramFolderWritable = FALSE;
    CString m_strExePath;
    CString m_strRegCompany;
    CString m_strRegProduct;
    CString m_strDisplayName;
};

// The application object when it is a framework application, else null.
CKORWinAppBase* KorGetApp();
