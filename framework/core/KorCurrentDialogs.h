// The dialogs named as the application's current dialog, the window that is
// minimised and restored together with the main window. The one named last
// and not yet forgotten is current, so names may be forgotten in any order.
#pragma once

#include <afxwin.h>

#include <vector>

class CKorCurrentDialogs
{
public:
    void Name(CWnd* pDialog) { m_dialogs.push_back(pDialog); }
    // Forgets the last naming of the dialog.
    void Forget(CWnd* pDialog);
    // Null when none is named.
    CWnd* Current() const { return m_dialogs.empty() ? nullptr : m_dialogs.back(); }

private:
    std::vector<CWnd*> m_dialogs;
};
