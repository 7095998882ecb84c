/*
 * Manages child dialogs in two lists, the listed pages and the hidden ones, and shows at most one
 * of them over the owner's placeholder control. InsertPage creates each page's window and shows
 * the first listed page at once, so the placeholder and title ids must be set before pages are
 * added. Every change of page goes through ShowPage, where the current page can refuse to leave.
 * Saving, applying and the close check run over the listed pages only; a hidden page takes part
 * once ReplacePage has moved it into that list. RemovePage and DestroyPages delete the pages the
 * stack owns.
 */
#include "KorStackedPages.h"

#include "KorAppHelpers.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStackedPage, CKORResizeableDialog)
IMPLEMENT_DYNAMIC(CStackedFormView, CKORResizeableFormView)

CStackedPage::CStackedPage(UINT nIDTemplate) : CKORResizeableDialog(nIDTemplate), m_nTemplateId(nIDTemplate)
{
}

bool CStackedPage::OnPageHiding(bool)
{
    return true;
}

namespace {
// Id 0 gives an empty text, which makes InsertPage fall back to the dialog's caption or the page's
// name.
CString LoadText(UINT nID)
{
    return nID != 0 ? LoadModuleString(nID) : CString();
}
}  // namespace

CStackedDlgOrFormView::CStackedDlgOrFormView(CWnd* pOwner) : m_pOwner(pOwner)
{
}

CStackedDlgOrFormView::~CStackedDlgOrFormView() = default;

HRESULT CStackedDlgOrFormView::AddPageFromResource(CStackedPage* pPage, UINT nNameID, UINT nTitleID, DWORD dwUserData)
{
    return AddPage(pPage, LoadText(nNameID), LoadText(nTitleID), dwUserData);
}

HRESULT CStackedDlgOrFormView::AddPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData)
{
    return InsertPage(pPage, lpszName, lpszTitle, dwUserData, false);
}

HRESULT CStackedDlgOrFormView::AddHiddenPageFromResource(CStackedPage* pPage, UINT nNameID, UINT nTitleID,
                                                         DWORD dwUserData)
{
    return AddHiddenPage(pPage, LoadText(nNameID), LoadText(nTitleID), dwUserData);
}

HRESULT CStackedDlgOrFormView::AddHiddenPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData)
{
    return InsertPage(pPage, lpszName, lpszTitle, dwUserData, true);
}

HRESULT CStackedDlgOrFormView::InsertPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData,
                                          bool bHidden)
{
    (bHidden ? m_hiddenPages : m_pages).push_back(pPage);
    pPage->m_pStack = this;
    pPage->m_dwUserData = dwUserData;
    // The window must exist before the lines below: the caption is read from it, and positioning
    // does nothing without a handle.
    pPage->Create(pPage->GetTemplateId(), m_pOwner);
    pPage->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // With an empty name, a null title and a dialog captioned "General", both name and title
    // become "General". A title of its own is kept beside the name.
    CString name = lpszName != nullptr ? lpszName : "";
    if (name.IsEmpty())
        pPage->GetWindowText(name);
    pPage->m_strName = name;
    pPage->m_strTitle = lpszTitle != nullptr && *lpszTitle != '\0' ? CString(lpszTitle) : name;
    PositionPage(pPage);
    pPage->EnableWindow(TRUE);
    pPage->OnPageCreated();
    pPage->m_bOwned = true;
    // Hidden pages are created and positioned but stay out of sight. A listed page is shown here
    // only while no page is current.
    if (!bHidden && m_pCurrentPage == nullptr)
        ShowPage(pPage);
    return S_OK;
}

void CStackedDlgOrFormView::PositionPage(CStackedPage* pPage)
{
    if (pPage->GetSafeHwnd() == nullptr || m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr)
        return;
    CWnd* pPlaceholder = m_pOwner->GetDlgItem(m_nPlaceholderID);
    if (m_nPlaceholderID == 0 || pPlaceholder == nullptr)
        return;
    CRect rect;
    pPlaceholder->GetWindowRect(rect);
    // The page is a child of the owner, so it needs client coordinates. A placeholder at screen
    // 110, 220 to 410, 420 under a client origin of 100, 200 puts the page at 10, 20 with size 300
    // x 200.
    m_pOwner->ScreenToClient(rect);
    pPage->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

int CStackedDlgOrFormView::ShowPage(CStackedPage* pPage)
{
    if (pPage == m_pCurrentPage)
        return 0;
    if (CStackedPage* pOld = m_pCurrentPage) {
        // The old page is asked before anything changes, so a refusal leaves it visible and
        // current.
        if (!pOld->OnPageHiding(false))
            return 1;
        pOld->ShowWindow(SW_HIDE);
        pOld->m_bCurrent = false;
        OnPageActivated(pOld, FALSE);
    }
    // Done at every showing, so that a page follows a placeholder that was moved or resized while
    // the page was out of sight.
    PositionPage(pPage);
    pPage->ShowWindow(SW_SHOW);
    pPage->BringWindowToTop();
    pPage->Invalidate(TRUE);
    pPage->UpdateWindow();
    pPage->OnPageShown();
    pPage->m_bCurrent = true;
    // Must precede SetPageTitle, which writes to the title control only for the current page.
    // OnPageShown above still sees the previous page as current.
    m_pCurrentPage = pPage;
    SetPageTitle(pPage, pPage->m_strTitle);
    OnPageActivated(pPage, TRUE);
    return 0;
}

void CStackedDlgOrFormView::SetPageNameFromResource(CStackedPage* pPage, UINT nID)
{
    SetPageName(pPage, LoadText(nID));
}

void CStackedDlgOrFormView::SetPageName(CStackedPage* pPage, LPCSTR lpszText)
{
    pPage->m_strName = lpszText;
}

void CStackedDlgOrFormView::SetPageTitleFromResource(CStackedPage* pPage, UINT nID)
{
    SetPageTitle(pPage, LoadText(nID));
}

void CStackedDlgOrFormView::SetPageTitle(CStackedPage* pPage, LPCSTR lpszText)
{
    pPage->m_strTitle = lpszText;
    // The title is stored in any case. An empty one leaves the control's former text standing.
    if (pPage != m_pCurrentPage || m_nTitleID == 0 || lpszText == nullptr || *lpszText == '\0' ||
        m_pOwner->GetSafeHwnd() == nullptr)
        return;
    if (CWnd* pTitle = m_pOwner->GetDlgItem(m_nTitleID)) {
        pTitle->SetWindowText(lpszText);
        pTitle->Invalidate(TRUE);
    }
}

void CStackedDlgOrFormView::OnPageActivated(CStackedPage*, BOOL)
{
}

HRESULT CStackedDlgOrFormView::RemovePage(CStackedPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    if (pPage == m_pCurrentPage && it != m_pages.end()) {
        // The neighbour takes over, wrapping at the end: removing C from A, B, C shows A, and
        // removing B shows C. A sole page leaves no page current.
        auto next = std::next(it);
        if (next == m_pages.end())
            next = m_pages.begin();
        if (*next != pPage)
            ShowPage(*next);
        else
            m_pCurrentPage = nullptr;
    }
    if (it == m_pages.end())
        return E_FAIL;
    m_pages.erase(it);
    // Still true when the page refused to be hidden: it is removed all the same, and no page is
    // current.
    if (m_pCurrentPage == pPage)
        m_pCurrentPage = nullptr;
    if (pPage->m_bOwned)
        DestroyPage(pPage);
    return S_OK;
}

HRESULT CStackedDlgOrFormView::ReplacePage(CStackedPage* pListed, CStackedPage* pHidden)
{
    // Both searches come before the swap, so a failure leaves the two lists untouched. Each page
    // takes the other's place in the order, and neither is created or destroyed.
    auto listed = std::find(m_pages.begin(), m_pages.end(), pListed);
    auto hidden = std::find(m_hiddenPages.begin(), m_hiddenPages.end(), pHidden);
    if (listed == m_pages.end() || hidden == m_hiddenPages.end())
        return E_FAIL;
    *listed = pHidden;
    *hidden = pListed;
    if (pListed == m_pCurrentPage)
        ShowPage(pHidden);
    return S_OK;
}

void CStackedDlgOrFormView::DestroyPage(CStackedPage* pPage)
{
    pPage->m_bOwned = false;
    // The answer is ignored, as a page cannot refuse its destruction. Both notifications come
    // while the window and the derived object still exist. Pages must come from new and must not
    // delete themselves with their window.
    pPage->OnPageHiding(true);
    pPage->OnPageDestroying();
    pPage->DestroyWindow();
    delete pPage;
}

void CStackedDlgOrFormView::DestroyPages()
{
    for (CStackedPage* pPage : m_pages) {
        // Cleared before the delete so that GetCurrentPage does not return a dead page. No other
        // page is shown in its place.
        if (pPage == m_pCurrentPage)
            m_pCurrentPage = nullptr;
        if (pPage->m_bOwned)
            DestroyPage(pPage);
    }
    m_pages.clear();
}

bool CStackedDlgOrFormView::KorSafeUpdateData(CStackedPage* pWnd)
{
    CDataExchange dx(pWnd, TRUE);
    try {
        pWnd->DoDataExchange(&dx);
        // MFC throws CUserException after it has already told the user what is wrong, so this one
        // is dropped silently, while other exceptions are reported here.
        return true;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    const DWORD target = pWnd->m_dwDDXFailureTarget;
    if (target == 0)
        pWnd->PostMessage(WM_KOR_DDX_FAILED, reinterpret_cast<WPARAM>(dx.m_hWndLastControl), 0);
    else if (target != static_cast<DWORD>(-1))
        pWnd->PostMessage(WM_KOR_DDX_FAILED, target, 0);
    return false;
}

bool CStackedDlgOrFormView::ExchangeAndRun(bool (CStackedPage::*pfnStep)())
{
    // All exchanges come before the first step, so invalid input on the third page keeps the first
    // two from being saved. A step that fails in the second loop does not undo the steps before
    // it.
    for (CStackedPage* pPage : m_pages)
        if (!KorSafeUpdateData(pPage))
            return false;
    for (CStackedPage* pPage : m_pages)
        if (!(pPage->*pfnStep)())
            return false;
    return true;
}

bool CStackedDlgOrFormView::SaveAllPages()
{
    return ExchangeAndRun(&CStackedPage::OnSavePage);
}

bool CStackedDlgOrFormView::ApplyAllPages()
{
    return ExchangeAndRun(&CStackedPage::OnApplyPage);
}

bool CStackedDlgOrFormView::CanCloseAllPages()
{
    // Stops at the first page that refuses; an empty list can close.
    return std::all_of(m_pages.begin(), m_pages.end(), [](CStackedPage* pPage) { return pPage->CanClosePage(); });
}

bool CStackedDlgOrFormView::ForwardToCurrentPage()
{
    return m_pCurrentPage != nullptr && m_pCurrentPage->OnForwarded();
}

BEGIN_MESSAGE_MAP(CStackedFormView, CKORResizeableFormView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStackedFormView::CStackedFormView(UINT nIDTemplate) : CKORResizeableFormView(nIDTemplate), CStackedDlgOrFormView(this)
{
}

void CStackedFormView::OnInitialUpdate()
{
    CKORResizeableFormView::OnInitialUpdate();
    if (m_nPlaceholderID == 0)
        return;
    // Only hidden, not destroyed: PositionPage still reads its rectangle.
    if (CWnd* pPlaceholder = GetDlgItem(m_nPlaceholderID))
        pPlaceholder->ShowWindow(SW_HIDE);
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
}

void CStackedFormView::OnDestroy()
{
    // Runs before the base class. WM_DESTROY reaches a parent before its children are destroyed,
    // so the pages still have their windows when they are notified.
    if (m_nPlaceholderID != 0)
        DestroyPages();
    CKORResizeableFormView::OnDestroy();
}
