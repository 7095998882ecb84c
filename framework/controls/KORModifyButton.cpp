/*
 * Runs the browse operation of the edit that carries the button, and gives the button a tooltip.
 * OnClicked needs m_pEdit; without it a click does nothing.
 */
#include "KORModifyButton.h"

#include "KOREditFileOrFolder.h"

#include <KORVisualManager.h>

IMPLEMENT_DYNAMIC(CKORModifyButton, CKORSkinButton)

BEGIN_MESSAGE_MAP(CKORModifyButton, CKORSkinButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &CKORModifyButton::OnClicked)
END_MESSAGE_MAP()

namespace {

const UINT IDS_KOR_OPEN_SEARCH_DIALOG = 30124;

}  // namespace

BOOL CKORModifyButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_bToolTipPending) {
        // Cleared before the attempt, so a failed creation is not tried again on every message.
        m_bToolTipPending = false;
        if (m_ToolTip.Create(this)) {
            m_ToolTip.Activate(TRUE);
            m_ToolTip.AddTool(this, CString(MAKEINTRESOURCEA(IDS_KOR_OPEN_SEARCH_DIALOG)));
        }
    }
    if (m_ToolTip.m_hWnd != nullptr && CKORVisualManager::GetInstance()->AreToolTipsOn() &&
        pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_ToolTip.RelayEvent(pMsg);
    return CKORSkinButton::PreTranslateMessage(pMsg);
}

void CKORModifyButton::OnClicked()
{
    if (m_pEdit == nullptr)
        return;
    const HWND hParent = ::GetParent(m_hWnd);
    // The sent message is handled before browsing starts; the other is posted after OnBrowse and
    // waits in the queue.
    const WPARAM edit = reinterpret_cast<WPARAM>(m_pEdit);
    ::SendMessageA(hParent, CKOREditFileOrFolder::s_uiRegMsgId_OnClick, edit, 0);
    m_pEdit->OnBrowse();
    ::PostMessageA(hParent, CKOREditFileOrFolder::s_uiRegMsgId_Clicked, edit, 0);
}
