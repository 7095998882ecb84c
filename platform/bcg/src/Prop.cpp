/*
 * Holds one entry of the property list: either a group that owns sub-items or a value kept as a
 * variant. An edit runs through OnEdit, which opens an edit box or a drop-down list over the
 * value, OnUpdateValue, which turns the text back into the variant and tells the list, and
 * OnEndEdit, which destroys the editor. The type of the stored variant decides how text is
 * formatted and parsed. The row rectangle m_Rect is set by the list's layout and is empty while
 * the row is hidden.
 */
#include "BCGPropList.h"

#include "PropInPlace.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CBCGProp, CObject)

namespace {

const char kTrue[] = "True";
const char kFalse[] = "False";
// The child id of the in-place editors.
const UINT kInPlaceId = 3;
// Pixels between a cell's edge and its text.
const int kTextMargin = 3;
// Rows a drop-down list shows at most.
const int kDropDownRows = 10;

}  // namespace

CBCGProp::CBCGProp(const CString& strGroupName, DWORD_PTR dwData, BOOL bIsValueList)
    : m_strName(strGroupName), m_dwData(dwData), m_bGroup(TRUE), m_bIsValueList(bIsValueList)
{
}

CBCGProp::CBCGProp(const CString& strName, const COleVariant& varValue, LPCSTR lpszDescr, DWORD_PTR dwData,
                   LPCSTR lpszEditMask, LPCSTR lpszEditTemplate, LPCSTR lpszValidChars)
    : m_strName(strName),
      m_varValue(varValue),
      m_strDescr(lpszDescr),
      m_dwData(dwData),
      m_strEditMask(lpszEditMask),
      m_strEditTempl(lpszEditTemplate),
      m_strValidChars(lpszValidChars)
{
    // Two fixed options and no free editing make OnEdit offer a drop-down list for a boolean.
    if (m_varValue.vt == VT_BOOL) {
        AddOption(kTrue);
        AddOption(kFalse);
        AllowEdit(FALSE);
    }
}

CBCGProp::~CBCGProp() = default;

// On success the group owns pProp and deletes it with itself; on FALSE it stays with the caller.
BOOL CBCGProp::AddSubItem(CBCGProp* pProp)
{
    if (!m_bGroup || pProp == nullptr)
        return FALSE;
    pProp->m_pParent = this;
    pProp->SetOwnerList(m_pWndList);
    m_lstSubItems.emplace_back(pProp);
    return TRUE;
}

CBCGProp* CBCGProp::GetSubItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSubItemsCount())
        return nullptr;
    return m_lstSubItems[static_cast<size_t>(nIndex)].get();
}

// Passes the list down the whole subtree, so a group can be filled before or after it is added to
// a list.
void CBCGProp::SetOwnerList(CBCGPropList* pWndList)
{
    m_pWndList = pWndList;
    for (const auto& pSub : m_lstSubItems)
        pSub->SetOwnerList(pWndList);
}

int CBCGProp::GetDepth() const
{
    int depth = 0;
    for (const CBCGProp* pParent = m_pParent; pParent != nullptr; pParent = pParent->m_pParent)
        ++depth;
    return depth;
}

// Returns FALSE, adding nothing, if bInsertUnique is set and the same text is already there.
BOOL CBCGProp::AddOption(LPCSTR lpszOption, BOOL bInsertUnique)
{
    if (bInsertUnique && std::find(m_lstOptions.begin(), m_lstOptions.end(), CString(lpszOption)) != m_lstOptions.end())
        return FALSE;
    m_lstOptions.emplace_back(lpszOption);
    return TRUE;
}

// Does not notify the list's owner, unlike a change made through the editor. An open editor keeps
// its text.
void CBCGProp::SetValue(const COleVariant& varValue)
{
    m_varValue = varValue;
    Redraw();
}

void CBCGProp::SetName(LPCSTR lpszName, BOOL bRedraw)
{
    m_strName = lpszName;
    if (bRedraw)
        Redraw();
}

void CBCGProp::Enable(BOOL bEnable)
{
    m_bEnabled = bEnable;
    Redraw();
}

void CBCGProp::Expand(BOOL bExpand)
{
    if (!m_bGroup || m_bExpanded == bExpand)
        return;
    m_bExpanded = bExpand;
    // Without a window there is nothing to lay out; the flag is read when the layout is next made.
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr)
        return;
    // A hidden row cannot stay selected: the group takes the selection.
    if (!bExpand) {
        // Climbs from the selection until an item directly below this group is found, so deeper
        // descendants count too.
        for (CBCGProp* pSel = m_pWndList->GetCurSel(); pSel != nullptr; pSel = pSel->m_pParent) {
            if (pSel->m_pParent == this) {
                m_pWndList->SetCurSel(this, FALSE);
                break;
            }
        }
    }
    m_pWndList->AdjustLayout();
}

BOOL CBCGProp::IsSelected() const
{
    return m_pWndList != nullptr && m_pWndList->GetCurSel() == this;
}

void CBCGProp::Redraw()
{
    if (m_pWndList == nullptr || m_pWndList->GetSafeHwnd() == nullptr)
        return;
    m_pWndList->InvalidateRect(m_Rect);
    // The description pane is repainted as well, since it may show this item.
    m_pWndList->InvalidateRect(m_pWndList->m_rectDescr);
    // A value-list group shows this value too.
    if (m_pParent != nullptr && m_pParent->m_bIsValueList)
        m_pParent->Redraw();
}

// Gives the value as text; a group joins its sub-items, so 10 and 20 give "10, 20". The text of a
// plain value is also what the editor starts with, so TextToVar has to be able to read it back.
CString CBCGProp::FormatProperty()
{
    CString text;
    if (m_bGroup) {
        for (const auto& pSub : m_lstSubItems) {
            if (!text.IsEmpty())
                text += ", ";
            text += pSub->FormatProperty();
        }
        return text;
    }
    switch (m_varValue.vt) {
    case VT_BSTR:
        text = CString(m_varValue.bstrVal);
        break;
    case VT_I4:
        text.Format("%ld", m_varValue.lVal);
        break;
    case VT_BOOL:
        text = m_varValue.boolVal != VARIANT_FALSE ? kTrue : kFalse;
        break;
    default:
        break;
    }
    return text;
}

// Parses the text into the type the value already has. On FALSE the old value is unchanged.
BOOL CBCGProp::TextToVar(const CString& strText)
{
    switch (m_varValue.vt) {
    case VT_I4: {
        char* end = nullptr;
        const long value = std::strtol(strText, &end, 10);
        // The whole text must be a number: for "12a" the parse stops at 'a' and the text is
        // refused.
        if (strText.IsEmpty() || *end != '\0')
            return FALSE;
        m_varValue = COleVariant(value);
        return TRUE;
    }
    case VT_BOOL:
        // The match is exact, case included.
        if (strText != kTrue && strText != kFalse)
            return FALSE;
        m_varValue = COleVariant(strText == kTrue ? 1L : 0L, VT_BOOL);
        return TRUE;
    default:
        m_varValue = COleVariant(strText);
        return TRUE;
    }
}

CRect CBCGProp::GetNameRect() const
{
    if (m_pWndList == nullptr || m_Rect.IsRectEmpty())
        return CRect();
    CRect rect = m_Rect;
    // One row height per level and one more for the expand box: with rows of 17 pixels, an item at
    // depth 1 has its name 34 pixels in.
    rect.left += m_pWndList->GetRowHeight() * (GetDepth() + 1);
    if (HasValueField())
        rect.right = std::min(rect.right, m_pWndList->m_rectList.left + m_pWndList->GetLeftColumnWidth());
    if (rect.right < rect.left)
        rect.right = rect.left;
    return rect;
}

CRect CBCGProp::GetValueRect() const
{
    if (m_pWndList == nullptr || m_Rect.IsRectEmpty() || !HasValueField())
        return CRect();
    CRect rect = m_Rect;
    // Starts one pixel past the end of the name column, so that pixel belongs to neither cell.
    rect.left = std::min(rect.right, m_pWndList->m_rectList.left + m_pWndList->GetLeftColumnWidth() + 1);
    return rect;
}

void CBCGProp::OnClickName(CPoint)
{
}

void CBCGProp::OnRClickName(CPoint)
{
}

BOOL CBCGProp::OnDblClick(CPoint)
{
    return FALSE;
}

// Opens the in-place editor and gives it the focus. Returns FALSE for a group, a disabled item, a
// hidden row or an edit already running. Options lead to a drop-down list unless free editing is
// allowed; otherwise an edit box opens.
BOOL CBCGProp::OnEdit(LPPOINT)
{
    if (m_pWndList == nullptr || m_bGroup || !m_bEnabled || m_bInPlaceEdit)
        return FALSE;
    CRect rect = GetValueRect();
    if (rect.IsRectEmpty())
        return FALSE;
    const HFONT hFont = m_pWndList->GetListFont();
    if (!m_lstOptions.empty() && !m_bAllowEdit) {
        auto combo = std::make_unique<CBCGPropInPlaceCombo>(*m_pWndList);
        const int rows = std::min(static_cast<int>(m_lstOptions.size()), kDropDownRows);
        // A combo box's height includes its dropped list: 3 options with rows of 17 pixels need 17
        // * 4 + 2 = 70.
        rect.bottom = rect.top + m_pWndList->GetRowHeight() * (rows + 1) + 2;
        if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, m_pWndList, kInPlaceId))
            return FALSE;
        combo->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont));
        for (const CString& option : m_lstOptions)
            combo->AddString(option);
        // If the value is not among the options, nothing is selected, and OnUpdateValue then
        // leaves the value alone.
        combo->SetCurSel(combo->FindStringExact(-1, FormatProperty()));
        combo->SetFocus();
        combo->ShowDropDown(TRUE);
        m_pWndCombo = std::move(combo);
    } else {
        auto edit = std::make_unique<CBCGPropInPlaceEdit>(*m_pWndList);
        rect.left += kTextMargin - 1;
        if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, m_pWndList, kInPlaceId))
            return FALSE;
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont));
        if (!m_strEditMask.IsEmpty())
            edit->EnableMask(m_strEditMask, m_strEditTempl, '_', m_strValidChars);
        else
            edit->SetValidChars(m_strValidChars);
        edit->SetMaskedText(FormatProperty());
        edit->SetSel(0, -1);
        edit->SetFocus();
        m_pWndInPlace = std::move(edit);
    }
    // Set last, because EndEditItem ignores the item until then and so cannot end a half-built
    // edit through a focus change.
    m_bInPlaceEdit = TRUE;
    return TRUE;
}

// Takes the editor's text into the value. FALSE means the text was refused, and the caller then
// keeps the editor open. Having no editor, or no choice in the drop-down list, counts as success.
BOOL CBCGProp::OnUpdateValue()
{
    CString text;
    if (m_pWndInPlace) {
        text = m_pWndInPlace->GetMaskedText();
    } else if (m_pWndCombo) {
        const int chosen = m_pWndCombo->GetCurSel();
        if (chosen < 0)
            return TRUE;
        m_pWndCombo->GetLBText(chosen, text);
    } else {
        return TRUE;
    }
    const COleVariant before(m_varValue);
    if (!TextToVar(text))
        return FALSE;
    // The owner hears about real changes alone, and after the new value is stored, so it can read
    // it from the item.
    if (m_varValue != before) {
        Redraw();
        m_pWndList->OnPropertyChanged(this);
    }
    return TRUE;
}

// Deletes the editor object with its window, so a handler of the editor that led here must not use
// it afterwards.
BOOL CBCGProp::OnEndEdit()
{
    m_pWndInPlace.reset();
    m_pWndCombo.reset();
    m_bInPlaceEdit = FALSE;
    return TRUE;
}
