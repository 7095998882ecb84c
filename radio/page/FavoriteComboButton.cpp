/*
 * Builds and fills a combo box inside a toolbar and turns a choice or Enter into a command for the
 * top-level window. The button keeps the items and creates the window, and the window posts the
 * command itself. An item's data is its view mask, which is how SelectFavorite finds the item
 * again.
 */
#include "FavoriteComboButton.h"

#include <BCGCommandManager.h>
#include <KorAppHelpers.h>
#include <PlsFile.h>
#include <RadioResource.h>
#include <StationList.h>

#include <afxwin.h>

#include <memory>

IMPLEMENT_SERIAL(CFavoriteComboButton, CBCGToolbarComboBoxButton, 1)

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

// The base still sees all codes. CBN_SELENDOK is answered with FALSE too, because the window
// reports the same choice through CBN_SELCHANGE.
BOOL CFavoriteComboButton::NotifyCommand(int iNotifyCode)
{
    const BOOL bCommand = CBCGToolbarComboBoxButton::NotifyCommand(iNotifyCode);
    return iNotifyCode == CBN_DROPDOWN || iNotifyCode == CBN_CLOSEUP || iNotifyCode == CBN_SELENDOK ? FALSE : bCommand;
}

CComboBox* CFavoriteComboButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    // The pointer frees the object if the window cannot be created; on success the caller takes it
    // over.
    auto pCombo = std::make_unique<CFavoriteComboBox>();
    if (!pCombo->Create(m_dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, pWndParent, m_nID))
        return nullptr;
    return pCombo.release();
}

void CFavoriteComboButton::FillFavorites(CStationList* pList, BOOL bKeepCurrent)
{
    // The text is saved before the items are removed. It is looked up by name because a
    // favourite's index, and with it its bit, may have changed.
    CString current;
    if (bKeepCurrent && m_pWndCombo != nullptr && m_pWndCombo->GetCurSel() >= 0)
        m_pWndCombo->GetLBText(m_pWndCombo->GetCurSel(), current);
    RemoveAllItems();
    AddItem(LoadModuleString(IDS_RADIO_SHOW_ALL), 0);
    AddItem(LoadModuleString(IDS_RADIO_SHOW_SEARCH_RESULTS), kSearchResultsMask);
    if (pList != nullptr) {
        // A favourite without a bit cannot be shown on its own.
        const CPlsFile& file = pList->GetPlsFile();
        for (int k = 0; k < file.GetFavoriteCount() && k < kFavoriteBitCount; ++k)
            AddItem(file.GetFavorite(k), FavoriteBit(k));
    }
    const int found = bKeepCurrent && m_pWndCombo != nullptr ? m_pWndCombo->FindStringExact(-1, current) : -1;
    SelectItem(found >= 0 ? found : 0, FALSE);
}

void CFavoriteComboButton::SelectFavorite(DWORD mask)
{
    // The cast picks the overload that searches by item data; the call below selects by index.
    if (!SelectItem(static_cast<DWORD_PTR>(mask)))
        SelectItem(0, FALSE);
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
    // The id alone fills wParam, so the notification code is 0 and an ON_COMMAND entry matches.
    if (CWnd* pTarget = CommandTarget())
        pTarget->PostMessage(WM_COMMAND, ID_RADIO_FAVORITES_COMBO, reinterpret_cast<LPARAM>(m_hWnd));
}
