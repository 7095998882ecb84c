/*
 * Puts a real combo box into a toolbar. While the window exists, it answers for the count,
 * selection and item data; without one, m_lstItems and m_iSelIndex do. OnChangeParentWnd carries
 * the state from one window to the next, so items can be added before the bar has a window.
 */
#include "BCGToolbarComboBoxButton.h"

IMPLEMENT_DYNCREATE(CBCGToolbarComboBoxButton, CBCGToolbarButton)

namespace {
const int kDefaultWidth = 150;
}  // namespace

CBCGToolbarComboBoxButton::CBCGToolbarComboBoxButton() = default;

CBCGToolbarComboBoxButton::CBCGToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CBCGToolbarButton(uiID, iImage), m_dwStyle(dwStyle), m_iWidth(iWidth)
{
}

CBCGToolbarComboBoxButton::~CBCGToolbarComboBoxButton()
{
    if (m_pWndCombo != nullptr)
        m_pWndCombo->DestroyWindow();
}

// Copies the settings, items and current selection but not the window; OnChangeParentWnd creates
// one for the copy. From a button of another class only the common fields are taken.
void CBCGToolbarComboBoxButton::CopyFrom(const CBCGToolbarButton& src)
{
    CBCGToolbarButton::CopyFrom(src);
    if (const auto* pCombo = dynamic_cast<const CBCGToolbarComboBoxButton*>(&src)) {
        m_dwStyle = pCombo->m_dwStyle;
        m_iWidth = pCombo->m_iWidth;
        m_iDropDownHeight = pCombo->m_iDropDownHeight;
        m_lstItems = pCombo->m_lstItems;
        m_iSelIndex = pCombo->GetCurSel();
    }
}

SIZE CBCGToolbarComboBoxButton::OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL)
{
    CSize size(m_iWidth > 0 ? m_iWidth : kDefaultWidth, sizeDefault.cy);
    // An existing combo box sets its own closed height, which may differ from that of the buttons
    // and can raise the whole row.
    if (m_pWndCombo != nullptr) {
        CRect closed;
        m_pWndCombo->GetWindowRect(closed);
        size.cy = closed.Height();
    }
    return size;
}

CComboBox* CBCGToolbarComboBoxButton::CreateCombo(CWnd* pWndParent, const CRect& rect)
{
    auto pCombo = std::make_unique<CComboBox>();
    if (!pCombo->Create(m_dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect, pWndParent, m_nID))
        return nullptr;
    // The caller takes ownership; when Create fails, the unique_ptr frees the object.
    return pCombo.release();
}

void CBCGToolbarComboBoxButton::OnChangeParentWnd(CWnd* pWndParent)
{
    if (m_pWndCombo != nullptr) {
        // Must be read before the window is destroyed, since GetCurSel asks the window.
        m_iSelIndex = GetCurSel();
        m_pWndCombo->DestroyWindow();
        m_pWndCombo.reset();
    }
    m_pWndParent = pWndParent;
    // With no parent window the button keeps its items and selection for the next one.
    if (pWndParent == nullptr || pWndParent->GetSafeHwnd() == nullptr)
        return;
    const int nWidth = m_iWidth > 0 ? m_iWidth : kDefaultWidth;
    // The height given to a drop-down combo box includes the opened list, hence m_iDropDownHeight.
    m_pWndCombo.reset(
        CreateCombo(pWndParent, CRect(m_rect.left, m_rect.top, m_rect.left + nWidth, m_rect.top + m_iDropDownHeight)));
    if (m_pWndCombo == nullptr)
        return;
    m_pWndCombo->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    // The data goes to the index that AddString returns, because a sorted combo box may not insert
    // at the end.
    for (const auto& item : m_lstItems)
        m_pWndCombo->SetItemData(m_pWndCombo->AddString(item.first), item.second);
    // Only possible once the items are in.
    m_pWndCombo->SetCurSel(m_iSelIndex);
}

void CBCGToolbarComboBoxButton::OnMove()
{
    if (m_pWndCombo == nullptr)
        return;
    CRect closed;
    m_pWndCombo->GetWindowRect(closed);
    // Centres the closed box in the row: 21 high in a row of 30, it sits 4 pixels down.
    const int nTop = m_rect.top + (m_rect.Height() - closed.Height()) / 2;
    m_pWndCombo->SetWindowPos(nullptr, m_rect.left, nTop, m_rect.Width(), m_iDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
}

// TRUE makes the bar post the command to its owner. Other notifications, such as opening the list
// or gaining focus, give FALSE and cause no command.
BOOL CBCGToolbarComboBoxButton::NotifyCommand(int iNotifyCode)
{
    if (iNotifyCode != CBN_SELENDOK || m_pWndCombo == nullptr)
        return FALSE;
    m_iSelIndex = m_pWndCombo->GetCurSel();
    return TRUE;
}

void CBCGToolbarComboBoxButton::OnEnable(BOOL bEnable)
{
    if (m_pWndCombo != nullptr)
        m_pWndCombo->EnableWindow(bEnable);
}

int CBCGToolbarComboBoxButton::AddItem(LPCSTR lpszItem, DWORD_PTR dwData)
{
    m_lstItems.emplace_back(lpszItem, dwData);
    if (m_pWndCombo == nullptr)
        return GetCount() - 1;
    const int iIndex = m_pWndCombo->AddString(lpszItem);
    m_pWndCombo->SetItemData(iIndex, dwData);
    return iIndex;
}

int CBCGToolbarComboBoxButton::GetCount() const
{
    return m_pWndCombo != nullptr ? m_pWndCombo->GetCount() : static_cast<int>(m_lstItems.size());
}

int CBCGToolbarComboBoxButton::GetCurSel() const
{
    return m_pWndCombo != nullptr ? m_pWndCombo->GetCurSel() : m_iSelIndex;
}

// An index of -1 clears the selection; anything else outside the list is refused and changes
// nothing. With bNotify the owner gets the same posted command as after a choice by the user.
BOOL CBCGToolbarComboBoxButton::SelectItem(int iIndex, BOOL bNotify)
{
    if (iIndex < -1 || iIndex >= GetCount())
        return FALSE;
    m_iSelIndex = iIndex;
    if (m_pWndCombo != nullptr)
        m_pWndCombo->SetCurSel(iIndex);
    CWnd* pOwner = m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr ? m_pWndParent->GetOwner()
                                                                                     : nullptr;
    if (bNotify && pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, m_nID);
    return TRUE;
}

// Selects the first item with this data and does not notify the owner. Without a match the
// selection stays.
BOOL CBCGToolbarComboBoxButton::SelectItem(DWORD_PTR dwData)
{
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemData(i) == dwData)
            return SelectItem(i, FALSE);
    return FALSE;
}

// An index of -1 means the current selection. The result 0 can also mean that there is no such
// item.
DWORD_PTR CBCGToolbarComboBoxButton::GetItemData(int iIndex) const
{
    const int i = iIndex == -1 ? GetCurSel() : iIndex;
    if (i < 0 || i >= GetCount())
        return 0;
    return m_pWndCombo != nullptr ? m_pWndCombo->GetItemData(i) : m_lstItems[static_cast<size_t>(i)].second;
}

void CBCGToolbarComboBoxButton::RemoveAllItems()
{
    m_lstItems.clear();
    m_iSelIndex = -1;
    if (m_pWndCombo != nullptr)
        m_pWndCombo->ResetContent();
}
