/*
 * Removes the latest entry of a dialog, searching from the back.
 */
#include "KorCurrentDialogs.h"

#include <algorithm>

void CKorCurrentDialogs::Forget(CWnd* pDialog)
{
    const auto named = std::find(m_dialogs.rbegin(), m_dialogs.rend(), pDialog);
    // base() of a reverse iterator points one element further on, hence the step with next. In A B
    // A, forgetting A erases the last A.
    if (named != m_dialogs.rend())
        m_dialogs.erase(std::next(named).base());
}
