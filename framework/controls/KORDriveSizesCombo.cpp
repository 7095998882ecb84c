/*
 * Offers sizes from a string table and lets the user type one through a pop-up editor. Choosing
 * the last entry makes OnSelChange create the editor; Enter, Esc or losing activation ends it
 * through EndEditing, which sends a message to the combo. OnDriveSizeChanged then fetches the
 * size, destroys the editor, updates the last entry and tells the parent. The combo owns the
 * editor, so the editor's code must not touch its own members once that message has been sent.
 */
#include "KORDriveSizesCombo.h"

#include "KorAppHelpers.h"
#include "KorSizeTexts.h"

#include <stdlib.h>

namespace {

const char EDITOR_CLASS[] = "KORInnerDriveSizesCombo";
const int UNIT_WIDTH = 38;
const UINT IDS_UNIT_FIRST = 30212;  // "B", "KB", "MB", "GB"

void RegisterEditorClass()
{
    WNDCLASSA wc = {};
    // The class stays registered for the module after the first editor, and registering the name
    // twice would fail.
    if (::GetClassInfoA(AfxGetInstanceHandle(), EDITOR_CLASS, &wc))
        return;
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = EDITOR_CLASS;
    ::RegisterClassA(&wc);
}

bool IsEditingKey(WPARAM key)
{
    return (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) || key == VK_END || key == VK_HOME ||
           key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_DELETE || key == VK_BACK;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKORInnerDriveSizesCombo, CWnd)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CKORInnerDriveSizesCombo::CKORInnerDriveSizesCombo(CKORDriveSizesCombo* pOwnerCombo, int nFixedUnit)
    : m_pOwnerCombo(pOwnerCombo), m_valueEdit(*this), m_nFixedUnit(nFixedUnit)
{
}

CKORInnerDriveSizesCombo::~CKORInnerDriveSizesCombo()
{
    // Going away ends the editing without a word to the combo.
    m_bEnded = true;
    // Destroyed here, while the members still exist: the window can receive WM_ACTIVATE on its way
    // out, and the flag set above makes EndEditing ignore it.
    DestroyWindow();
}

BOOL CKORInnerDriveSizesCombo::Open()
{
    CWnd* pParent = m_pOwnerCombo->GetParent();
    CWnd* pOwner = pParent != nullptr ? pParent->GetParent() : nullptr;
    RegisterEditorClass();
    CRect rect;
    m_pOwnerCombo->GetWindowRect(&rect);
    // A pop-up is placed in screen coordinates, so the combo's window rectangle fits as it is.
    if (!CreateEx(0, EDITOR_CLASS, "", WS_POPUP, rect.left, rect.top, rect.Width(), rect.Height(),
                  pOwner != nullptr ? pOwner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // The border first, so that the fields fit into what is left of the rectangle.
    ModifyStyleEx(0, WS_EX_DLGMODALFRAME, SWP_FRAMECHANGED);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    // The height given to a drop-down combo box includes its opened list, so 100 pixels are added
    // for that.
    const int listHeight = rect.Height() + 100;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL;
    if (!m_valueField.Create(style | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, width - UNIT_WIDTH, listHeight), this,
                             IDC_VALUE) ||
        !m_unitList.Create(style | CBS_DROPDOWNLIST, CRect(width - UNIT_WIDTH, 0, width, listHeight), this, IDC_UNIT))
        return FALSE;
    CFont* pFont = m_pOwnerCombo->GetFont();
    m_valueField.SetFont(pFont);
    m_unitList.SetFont(pFont);
    // The key presses go to the edit control inside the combo box, its child window, so that one
    // is subclassed and not the combo box itself.
    m_valueEdit.SubclassWindow(::GetWindow(m_valueField.m_hWnd, GW_CHILD));
    for (UINT i = 0; i < 4; ++i)
        m_unitList.AddString(LoadModuleString(IDS_UNIT_FIRST + i));
    // Without a fixed unit the list starts at index 2, MB. A fixed unit is shown but can't be
    // changed.
    if (m_nFixedUnit < 0) {
        m_unitList.SetCurSel(2);
    } else {
        m_unitList.SetCurSel(m_nFixedUnit);
        m_unitList.EnableWindow(FALSE);
    }
    m_valueField.SetFocus();
    ShowWindow(SW_SHOWNOACTIVATE);
    SetForegroundWindow();
    return TRUE;
}

void CKORInnerDriveSizesCombo::TakeValue()
{
    CString text;
    m_valueField.GetWindowText(text);
    LONGLONG size = 0;
    // Text that can't be parsed leaves the size at 0, which the combo treats like a cancelled
    // edit.
    if (KorParseSizeInUnit(text, m_unitList.GetCurSel(), size))
        m_nSize = size;
}

void CKORInnerDriveSizesCombo::EndEditing(bool bTakeValue)
{
    if (m_bEnded)
        return;
    // Set before the message is sent: destroying the editor can deactivate it, and OnActivate
    // would then end the editing a second time.
    m_bEnded = true;
    if (bTakeValue)
        TakeValue();
    // The combo destroys the editor: nothing of it may be touched after this.
    m_pOwnerCombo->SendMessage(WM_KOR_DRIVESIZE_CHANGED);
}

void CKORInnerDriveSizesCombo::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    if (nState == WA_INACTIVE) {
        EndEditing(true);
        // Skips the base class, because the editor may already be destroyed here.
        return;
    }
    CWnd::OnActivate(nState, pWndOther, bMinimized);
}

LRESULT CKORInnerDriveSizesCombo::CValueEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            m_editor.EndEditing(wParam == VK_RETURN);
            return 0;
        }
        if (!IsEditingKey(wParam))
            return 0;
    } else if (message == WM_CHAR) {
        // A second filter is needed because the key test sees keys, not characters: Shift with a
        // digit key passes it but produces a punctuation mark.
        if (!(wParam >= '0' && wParam <= '9') && wParam != VK_BACK)
            return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CKORDriveSizesCombo, CComboBox)

BEGIN_MESSAGE_MAP(CKORDriveSizesCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, &CKORDriveSizesCombo::OnSelChange)
    ON_MESSAGE(WM_KOR_DRIVESIZE_CHANGED, &CKORDriveSizesCombo::OnDriveSizeChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKORDriveSizesCombo::CKORDriveSizesCombo() = default;

CKORDriveSizesCombo::~CKORDriveSizesCombo()
{
    CloseEditor();
}

void CKORDriveSizesCombo::CloseEditor()
{
    m_pEditor.reset();
}

CString CKORDriveSizesCombo::FormatSize(LONGLONG size)
{
    return KorFormatCustomSize(size);
}

void CKORDriveSizesCombo::FillSizes(UINT nStringId, LONGLONG customSize)
{
    m_bCustomAllowed = true;
    if (nStringId != 0) {
        ResetContent();
        m_sizes.clear();
        const int count = atoi(LoadModuleString(nStringId));
        for (int i = 1; i <= count; ++i) {
            const CString entry = LoadModuleString(nStringId + static_cast<UINT>(i));
            const int blank = entry.Find(' ');
            // The number ends at the first blank and the label is all that follows: "737280000 CD
            // 700 MB" gives 737280000 and "CD 700 MB".
            LONGLONG size = _strtoi64(entry, nullptr, 10);
            CString label = blank >= 0 ? entry.Mid(blank + 1) : CString();
            if (i == count && customSize > 0) {
                size = customSize;
                label = FormatSize(customSize);
            }
            AddString(label);
            // The sizes are found by list index, so the combo must not sort its entries; AddString
            // would otherwise put labels in other places than their sizes.
            m_sizes.push_back(size);
        }
        int selection = 0;
        for (size_t i = 0; i < m_sizes.size(); ++i) {
            // The first match wins: a custom size equal to a listed one selects the listed entry,
            // any other ends at the last entry, which has just received it.
            if (customSize > 0 && m_sizes[i] == customSize) {
                selection = static_cast<int>(i);
                break;
            }
        }
        SetCurSel(selection);
    } else {
        // The shift by 20 bits turns bytes into whole megabytes: 734003200 becomes 700.
        SetItemData(AddString(FormatSize(customSize)), static_cast<DWORD_PTR>(customSize >> 20));
        SetCurSel(0);
    }
    m_nLastSelection = GetCurSel();
}

LONGLONG CKORDriveSizesCombo::GetSelectedSize() const
{
    const int selection = GetCurSel();
    if (selection < 0)
        return 0;
    if (m_sizes.empty())
        return static_cast<LONGLONG>(GetItemData(selection));
    return static_cast<size_t>(selection) < m_sizes.size() ? m_sizes[static_cast<size_t>(selection)] : 0;
}

void CKORDriveSizesCombo::OnSelChange()
{
    const int selection = GetCurSel();
    // The last entry counts as the custom one only after FillSizes has run.
    if (m_bCustomAllowed && selection == GetCount() - 1) {
        CloseEditor();
        m_pEditor = std::make_unique<CKORInnerDriveSizesCombo>(this, m_nFixedUnit);
        if (!m_pEditor->Open()) {
            // Open can fail with its window already made; dropping the editor destroys that too,
            // and the earlier selection comes back.
            CloseEditor();
            SetCurSel(m_nLastSelection);
        }
        // The last selection is deliberately not updated here, so that a cancelled edit can return
        // to it.
        return;
    }
    m_nLastSelection = selection;
}

LRESULT CKORDriveSizesCombo::OnDriveSizeChanged(WPARAM, LPARAM)
{
    if (!m_pEditor)
        return 0;
    // Read before the editor is destroyed.
    const LONGLONG size = m_pEditor->GetSize();
    CloseEditor();
    if (size > 0) {
        const int last = GetCount() - 1;
        // A combo box can't change an entry's text, so the entry is replaced at the same index.
        // Its item data is lost with it and is set again below.
        DeleteString(static_cast<UINT>(last));
        InsertString(last, FormatSize(size));
        if (m_sizes.empty())
            SetItemData(last, static_cast<DWORD_PTR>(size >> 20));
        else
            m_sizes.back() = size;
        m_nLastSelection = last;
    }
    // Needed in both cases: after a new size it selects the replaced entry, after a cancelled edit
    // the one chosen before. The parent is told either way.
    SetCurSel(m_nLastSelection);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_KOR_DRIVESIZE_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    return 0;
}

void CKORDriveSizesCombo::OnDestroy()
{
    // The editor is owned by a window further up and would outlast the combo's window, then report
    // to one that no longer exists.
    CloseEditor();
    CComboBox::OnDestroy();
}
