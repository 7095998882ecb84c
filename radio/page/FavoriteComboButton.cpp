#include "FavoriteComboButton.h"

#include <BCGCommandManager.h>
#include <RadioResource.h>

#include <afxwin.h>

#include <memory>

IMPLEMENT_DYNCREATE(CFavoriteComboButton, CBCGToolbarComboBoxButton)

namespace {
const int kComboWidth = 150;
const int kDropDownHeight = 200;
}  // namespace

CFavoriteComboButton::CFavoriteComboButton()
    : CBCGToolbarComboBoxButton(ID_RADIO_FAVORITES_COMBO, CMD_MGR.GetCmdImage(ID_RADIO_ORGANIZE_FAVORITES),
                                CBS_DROPDOWNLIST, kComboWidth)
{
    m_iDropDownHeight = kDropDownHeight;
}

CFavoriteComboButton::~CFavoriteComboButton() = default;

BOOL CFavoriteComboButton::NotifyCommand(int iNotifyCode)
{
    const BOOL bCommand = CBCGToolbarComboBoxButton::NotifyCommand(iNotifyCode);
    return iNotifyCode == CBN_DROPDOWN || iNotifyCode == CBN_CLOSEUP || iNotifyCode == CBN_SELENDOK ? FALSE : bCommand;
}

CComboBox* CFavoriteComboButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    auto pCombo = std::make_unique<CFavoriteComboBox>();
    if (!pCombo->Create(m_dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, pWndParent, m_nID))
        return nullptr;
    return pCombo.release();
}

BEGIN_MESSAGE_MAP(CFavoriteComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CFavoriteComboBox::OnSelChange)
END_MESSAGE_MAP()

CFavoriteComboBox::~CFavoriteComboBox() = default;

BOOL CFavoriteComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        PostCommand();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        if (CWnd* pTarget = CommandTarget())
            pTarget->SetFocus();
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CFavoriteComboBox::OnSelChange()
{
    PostCommand();
}

CWnd* CFavoriteComboBox::CommandTarget() const
{
    if (CFrameWnd* pFrame = GetTopLevelFrame())
        return pFrame;
    return GetTopLevelParent();
}

void CFavoriteComboBox::PostCommand() const
{
    if (CWnd* pTarget = CommandTarget())
        pTarget->PostMessage(WM_COMMAND, ID_RADIO_FAVORITES_COMBO, reinterpret_cast<LPARAM>(m_hWnd));
}
