/*
 * Pairs an edit with a browse button that is created as its sibling under the same parent. The
 * edit's text is the one place where the path lives: browsing writes it, and the exchange and
 * validation functions read it. The handlers for position, enabling and showing pass each change
 * of the edit on to the button. In a dialog's data exchange DDX_KorEditFileOrFolder has to run
 * before DDV_KorEditFileOrFolder, as it attaches the control and stores the flags that the
 * validation uses.
 */
#include "KOREditFileOrFolder.h"

#include "KorSystemDialogs.h"

#include <KORVisualManager.h>
#include <KorMessageBox.h>

IMPLEMENT_DYNAMIC(CKOREditFileOrFolder, CEdit)

BEGIN_MESSAGE_MAP(CKOREditFileOrFolder, CEdit)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

const UINT CKOREditFileOrFolder::s_uiRegMsgId_OnClick = ::RegisterWindowMessageA(
    "CKOREditFileOrFolder::s_uiRegMsgId_OnClick");
// Registered messages get their number at run time, so a parent handles them with
// ON_REGISTERED_MESSAGE, not ON_MESSAGE.
const UINT CKOREditFileOrFolder::s_uiRegMsgId_Clicked = ::RegisterWindowMessageA(
    "CKOREditFileOrFolder::s_uiRegMsgId_Clicked");

namespace {

// Each instance gives its button this same ID. With several such edits in one dialog, GetDlgItem
// finds just one of the buttons; GetBrowseButton reaches the right one.
const UINT IDC_KOR_BROWSE_BUTTON = 28085;
const UINT IDS_KOR_BROWSE_CAPTION = 30125;
const UINT IDS_KOR_SELECT_FOLDER = 30216;
const UINT IDS_KOR_SELECT_FILE = 30217;
const UINT IDS_KOR_ALL_FILES = 30218;
const UINT DEFAULT_FOLDER_FLAGS = 0x241;

CString Text(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

}  // namespace

CKOREditFileOrFolder::CKOREditFileOrFolder(BOOL bFolder, DWORD dwBrowseFlags)
    : m_bFolder(bFolder), m_dwBrowseFlags(bFolder ? dwBrowseFlags : 0)
{
}

// The flag, not the text, records that a filter was set, so an empty filter also replaces the
// all-files default.
void CKOREditFileOrFolder::SetFilter(LPCSTR lpszFilter)
{
    m_strFilter = lpszFilter;
    m_bFilterGiven = true;
}

CRect CKOREditFileOrFolder::ButtonRect() const
{
    CRect rect;
    GetWindowRect(&rect);
    // A child window is placed in its parent's client coordinates. An edit at left 10, top 20,
    // right 190, bottom 41 gives a button from 191 to 212, as wide as the edit is high.
    GetParent()->ScreenToClient(&rect);
    return CRect(rect.right + 1, rect.top, rect.right + 1 + rect.Height(), rect.bottom);
}

void CKOREditFileOrFolder::AttachControl(HWND hWndCtrl, bool bLoadButtonSkin)
{
    if (!SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
    CWnd* pParent = GetParent();
    CRect rect;
    GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    // The edit gives up the button's width and a gap of one pixel, so both fill the old area: 200
    // by 21 becomes an edit of 178, the gap and a button of 21. This already runs
    // OnWindowPosChanged, where the missing button window is checked for.
    SetWindowPos(nullptr, 0, 0, rect.Width() - rect.Height() - 1, rect.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The button starts as visible and enabled as the edit.
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_GROUP | (GetStyle() & (WS_VISIBLE | WS_DISABLED));
    // Set before Create, so the link is there when the button's window gets its first messages.
    m_Button.m_pEdit = this;
    if (!m_Button.Create(CString(MAKEINTRESOURCEA(IDS_KOR_BROWSE_CAPTION)), style, ButtonRect(), pParent,
                         IDC_KOR_BROWSE_BUTTON))
        AfxThrowNotSupportedException();
    // Placing the button right after the edit in the z-order also makes it the next stop of the
    // Tab key.
    m_Button.SetWindowPos(this, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_Button.SetFont(pParent->GetFont());
    if (m_nButtonImageID != 0)
        m_Button.SetWindowText("");
    if (bLoadButtonSkin)
        LoadButtonSkin();
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
}

void CKOREditFileOrFolder::LoadButtonSkin()
{
    if (m_nButtonImageID != 0)
        m_Button.LoadSkin(0, m_nButtonImageID, 2);
    else
        m_Button.LoadSkin(0, CKORVisualManager::GetInstance()->GetButtonSkinId(), 7);
}

void CKOREditFileOrFolder::OnBrowse()
{
    // A string table title wins over m_strTitle; when the result is empty, the default for the
    // mode is loaded.
    CString title = m_nTitleID != 0 ? CString(MAKEINTRESOURCEA(m_nTitleID)) : m_strTitle;
    if (title.IsEmpty())
        title.LoadString(m_bFolder ? IDS_KOR_SELECT_FOLDER : IDS_KOR_SELECT_FILE);
    const CString text = Text(*this);
    CString chosen;
    bool bChosen = false;
    if (m_bFolder) {
        KorFolderRequest request;
        request.strTitle = title;
        request.nFlags = m_dwBrowseFlags != 0 ? m_dwBrowseFlags : DEFAULT_FOLDER_FLAGS;
        request.strStart = text.IsEmpty() ? m_strDefaultFolder : text;
        request.hOwner = m_hWnd;
        bChosen = KorSystemDialogs().BrowseForFolder(request, chosen);
    } else {
        KorFileRequest request;
        request.strTitle = title;
        request.strDefaultExt = m_strDefaultExt;
        request.strFileName = KorProposedFileName(text, m_strDefaultExt);
        request.dwFlags = OFN_HIDEREADONLY;
        if (m_dwBrowseFlags & KOR_FILE_OVERWRITE_PROMPT)
            request.dwFlags |= OFN_OVERWRITEPROMPT;
        if (m_dwBrowseFlags & KOR_FILE_MUST_EXIST)
            request.dwFlags |= OFN_FILEMUSTEXIST;
        request.bOldStyle = (m_dwBrowseFlags & KOR_FILE_OLD_STYLE_DIALOG) != 0;
        // The filter comes from the string table together with the title.
        if (m_nTitleID != 0)
            request.strFilter.LoadString(m_nFilterID);
        else
            request.strFilter = m_bFilterGiven ? m_strFilter : CString(MAKEINTRESOURCEA(IDS_KOR_ALL_FILES));
        request.hOwner = ::GetParent(m_hWnd);
        bChosen = KorSystemDialogs().GetFileName(request, chosen);
    }
    // Without a chosen path the old text stays.
    if (bChosen)
        SetWindowText(chosen);
    CRect rect;
    GetWindowRect(&rect);
    CWnd* pParent = GetParent();
    pParent->ScreenToClient(&rect);
    pParent->InvalidateRect(&rect);
}

// Just the position follows the edit. SWP_NOSIZE keeps the size from AttachControl, even when the
// edit's height changes later.
void CKOREditFileOrFolder::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CEdit::OnWindowPosChanged(lpwndpos);
    if (m_Button.m_hWnd != nullptr) {
        const CRect button = ButtonRect();
        m_Button.SetWindowPos(nullptr, button.left, button.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CKOREditFileOrFolder::OnEnable(BOOL bEnable)
{
    CEdit::OnEnable(bEnable);
    if (m_Button.m_hWnd != nullptr)
        m_Button.EnableWindow(bEnable);
}

void CKOREditFileOrFolder::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CEdit::OnShowWindow(bShow, nStatus);
    // Only the edit's own showing and hiding, not its parent's.
    if (m_Button.m_hWnd != nullptr && nStatus == 0)
        m_Button.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void AFXAPI DDX_KorEditFileOrFolder(CDataExchange* pDX, int nIDC, CKOREditFileOrFolder& rEdit, CString& strPath,
                                    DWORD dwFlags)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // Later exchanges find the window attached and skip this, as a window can be subclassed by one
    // object only once.
    if (rEdit.m_hWnd == nullptr)
        rEdit.AttachControl(hWndCtrl);
    // Set in both directions, so OnBrowse and the validation work with the flags of the latest
    // exchange.
    rEdit.SetBrowseFlags(dwFlags);
    if (pDX->m_bSaveAndValidate) {
        const CString text = Text(rEdit);
        strPath = rEdit.IsFolderMode() ? KorFolderWithoutTrailingBackslash(text) : text;
    } else {
        rEdit.SetWindowText(rEdit.IsFolderMode() ? KorFolderWithoutTrailingBackslash(strPath) : strPath);
    }
}

void AFXAPI DDV_KorEditFileOrFolder(CDataExchange* pDX, CKOREditFileOrFolder& rEdit)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const CString text = Text(rEdit);
    const UINT nMessage = KorPathValidationMessage(rEdit.IsFolderMode() != FALSE, rEdit.GetBrowseFlags(), text);
    if (nMessage == 0)
        return;
    // Any answer but Yes goes on to the failure below, just as the other messages do.
    if (nMessage == IDS_KOR_REPLACE_FILE) {
        if (CKorMessageBox::ShowMessage(KorOverwriteQuestion(text), MB_YESNO | MB_ICONQUESTION, nMessage) == IDYES)
            return;
    } else {
        CKorMessageBox::ShowMessage(CString(MAKEINTRESOURCEA(nMessage)), MB_OK | MB_ICONEXCLAMATION, nMessage);
    }
    // Makes this edit the one that Fail gives the focus to. Fail throws, so nothing after it in
    // the caller's DoDataExchange runs.
    pDX->PrepareEditCtrl(rEdit.GetDlgCtrlID());
    pDX->Fail();
}
