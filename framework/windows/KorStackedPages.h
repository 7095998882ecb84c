// Stacked pages: a form hosts child pages shown one at a time over a
// placeholder control, each with a name and a title (the current page's
// title goes into a title control), with collective data exchange and
// close checks. CStackedFormView is the form side.
#pragma once

#include "KORResizeableDialog.h"
#include "KORResizeableFormView.h"

#include <afxexcept.h>

#include <list>

class CStackedDlgOrFormView;

// Posted to a page whose data exchange failed (wParam: the failing control,
// or the page's own failure target).
#define WM_KOR_DDX_FAILED (WM_APP + 0x3F0)

// A page of a stack: a child dialog with the page's fields and operations.
class CStackedPage : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CStackedPage)
public:
    explicit CStackedPage(UINT nIDTemplate);

    virtual void OnPageShown() {}
    // FALSE refuses to be hidden.
    virtual bool OnPageHiding(bool bDestroying);
    virtual void OnPageCreated() {}
    virtual void OnPageDestroying() {}
    virtual bool OnSavePage() { return true; }
    virtual bool CanClosePage() { return true; }
    virtual bool OnApplyPage() { return true; }
    virtual bool OnForwarded() { return false; }

    bool m_bOwned = false;
    bool m_bCurrent = false;
    CStackedDlgOrFormView* m_pStack = nullptr;
    DWORD m_dwUserData = 0;
    CString m_strName;
    CString m_strTitle;
    // 0: the failing control; -1: no notification; other values posted as wParam.
    DWORD m_dwDDXFailureTarget = 0;

    UINT GetTemplateId() const { return m_nTemplateId; }

private:
    UINT m_nTemplateId;
};

class CStackedDlgOrFormView
{
public:
    explicit CStackedDlgOrFormView(CWnd* pOwner);
    // Empties the lists; the pages are not destroyed here.
    virtual ~CStackedDlgOrFormView();
    CStackedDlgOrFormView(const CStackedDlgOrFormView&) = delete;
    CStackedDlgOrFormView& operator=(const CStackedDlgOrFormView&) = delete;

    virtual HRESULT AddPageFromResource(CStackedPage* pPage, UINT nNameID, UINT nTitleID, DWORD dwUserData);
    virtual HRESULT AddPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData);
    virtual HRESULT AddHiddenPageFromResource(CStackedPage* pPage, UINT nNameID, UINT nTitleID, DWORD dwUserData);
    virtual HRESULT AddHiddenPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData);
    // E_FAIL when the page is not in the page list.
    virtual HRESULT RemovePage(CStackedPage* pPage);
    // Swaps a listed page with a hidden one; E_FAIL when either is not where expected.
    virtual HRESULT ReplacePage(CStackedPage* pListed, CStackedPage* pHidden);
    virtual void SetPageNameFromResource(CStackedPage* pPage, UINT nID);
    virtual void SetPageName(CStackedPage* pPage, LPCSTR lpszText);
    virtual void SetPageTitleFromResource(CStackedPage* pPage, UINT nID);
    virtual void SetPageTitle(CStackedPage* pPage, LPCSTR lpszText);
    // After a page was hidden (FALSE) and after one was shown (TRUE).
    virtual void OnPageActivated(CStackedPage* pPage, BOOL bActive);
    virtual bool SaveAllPages();
    virtual bool CanCloseAllPages();
    virtual bool ApplyAllPages();
    virtual bool ForwardToCurrentPage();

    // 0 shown (or already current), 1 refused by the current page.
    int ShowPage(CStackedPage* pPage);
    void DestroyPages();
    // The window's data exchange in the saving direction; FALSE on failure.
    static bool KorSafeUpdateData(CStackedPage* pWnd);

    CStackedPage* GetCurrentPage() const { return m_pCurrentPage; }
    const std::list<CStackedPage*>& GetPages() const { return m_pages; }
    const std::list<CStackedPage*>& GetHiddenPages() const { return m_hiddenPages; }

    int m_nPlaceholderID = 0;
    int m_nTitleID = 0;

protected:
    HRESULT InsertPage(CStackedPage* pPage, LPCSTR lpszName, LPCSTR lpszTitle, DWORD dwUserData, bool bHidden);
    void DestroyPage(CStackedPage* pPage);
    void PositionPage(CStackedPage* pPage);
    // Every page's data exchange, then the step; the first FALSE stops.
    bool ExchangeAndRun(bool (CStackedPage::*pfnStep)());

    std::list<CStackedPage*> m_pages;
    std::list<CStackedPage*> m_hiddenPages;
    CStackedPage* m_pCurrentPage = nullptr;
    CWnd* m_pOwner;
};

// The form side: hides the placeholder at the first update and destroys the
// owned pages with the form.
class CStackedFormView : public CKORResizeableFormView, public CStackedDlgOrFormView
{
    DECLARE_DYNAMIC(CStackedFormView)
public:
    explicit CStackedFormView(UINT nIDTemplate);

    void OnInitialUpdate() override;

protected:
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
