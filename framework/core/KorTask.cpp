/*
 * Forwards message boxes and the cancel question to the manager; a task without one behaves as if
 * the user had cancelled, so it doesn't work on unattended.
 */
#include "KorTask.h"

#include "KorTaskManager.h"

namespace KOR {

HRESULT Task::Cancel()
{
    return S_OK;
}

int Task::MessageBoxFromResource(UINT nID, UINT nType)
{
    return m_pManager != nullptr ? m_pManager->MessageBoxFromResource(nID, nType) : IDCANCEL;
}

int Task::MessageBox(LPCSTR lpszText, UINT nType)
{
    return m_pManager != nullptr ? m_pManager->MessageBox(lpszText, nType) : IDCANCEL;
}

bool Task::IsCancelRequested() const
{
    return m_pManager == nullptr || m_pManager->IsCancelRequested();
}

}  // namespace KOR
