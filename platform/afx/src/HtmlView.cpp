/*
 * Hosts the web browser control inside a view. Create makes the window and then the browser
 * through a CHtmlViewSite, which links the control to the view; Navigate2, ExecWB and the getters
 * forward to the browser interface and fall back to a neutral result when there is none.
 * ReleaseBrowser undoes the pair and runs when the window is destroyed, when creation fails and in
 * the destructor. The On... methods near the end hold the default answers to the browser's
 * questions and events.
 */
#include "HtmlViewSite.h"

#include <vector>

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A BSTR of an ANSI text; freed with the object.
class CAnsiBstr
{
public:
    explicit CAnsiBstr(LPCSTR text)
    {
        int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        // The count n includes the closing zero, so "abc" gives 4. At least one zero element is
        // kept, so a failed conversion yields an empty string.
        std::vector<WCHAR> wide(n > 0 ? static_cast<size_t>(n) : 1u, L'\0');
        if (n > 0)
            ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
        m_bstr = ::SysAllocString(wide.data());
    }
    ~CAnsiBstr() { ::SysFreeString(m_bstr); }
    // A copy would free the same string twice.
    CAnsiBstr(const CAnsiBstr&) = delete;
    CAnsiBstr& operator=(const CAnsiBstr&) = delete;

    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr;
};

}  // namespace

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView()
{
    ReleaseBrowser();
}

BOOL CHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext)
{
    // WS_CLIPCHILDREN keeps the view from painting over its child windows.
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID, pContext))
        return FALSE;
    if (FAILED(CreateBrowser())) {
        // A view may delete itself along with its window, so no member is used after this call.
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

HRESULT CHtmlView::CreateBrowser()
{
    m_pSite = new CHtmlViewSite(*this, m_hWnd);
    HRESULT hr = m_pSite->CreateBrowser(&m_pBrowserApp);
    if (FAILED(hr))
        ReleaseBrowser();
    return hr;
}

void CHtmlView::ReleaseBrowser()
{
    if (m_pBrowserApp != nullptr) {
        m_pBrowserApp->Release();
        m_pBrowserApp = nullptr;
    }
    if (m_pSite != nullptr) {
        // The browser may hold references that keep the site alive past this Release, so the site
        // is cut off from the view first. Both pointers end up null, which makes repeated calls
        // harmless.
        m_pSite->Detach();
        m_pSite->Release();
        m_pSite = nullptr;
    }
}

void CHtmlView::Navigate2(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName)
{
    if (m_pBrowserApp == nullptr)
        return;
    VARIANT url;
    ::VariantInit(&url);
    url.vt = VT_BSTR;
    CAnsiBstr urlText(lpszURL);
    // The VARIANT only borrows the string. CAnsiBstr frees it when the function returns, so
    // VariantClear must not be called on it.
    url.bstrVal = urlText.Get();
    VARIANT flags;
    ::VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = static_cast<LONG>(dwFlags);
    VARIANT target;
    ::VariantInit(&target);
    CAnsiBstr targetText(lpszTargetFrameName != nullptr ? lpszTargetFrameName : "");
    // Without a frame name the argument stays VT_EMPTY, which differs from passing an empty
    // string.
    if (lpszTargetFrameName != nullptr) {
        target.vt = VT_BSTR;
        target.bstrVal = targetText.Get();
    }
    VARIANT empty;
    ::VariantInit(&empty);
    m_pBrowserApp->Navigate2(&url, &flags, &target, &empty, &empty);
}

READYSTATE CHtmlView::GetReadyState() const
{
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_ReadyState(&state)))
        return READYSTATE_UNINITIALIZED;
    return state;
}

CString CHtmlView::GetLocationURL() const
{
    BSTR location = nullptr;
    if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_LocationURL(&location)) || location == nullptr)
        return CString();
    // The browser hands over ownership of the string, so it is copied and then freed.
    CString text(location);
    ::SysFreeString(location);
    return text;
}

LPDISPATCH CHtmlView::GetHtmlDocument() const
{
    LPDISPATCH pDocument = nullptr;
    if (m_pBrowserApp == nullptr || FAILED(m_pBrowserApp->get_Document(&pDocument)))
        return nullptr;
    // The pointer carries a reference that the caller has to release.
    return pDocument;
}

HRESULT CHtmlView::ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut)
{
    if (m_pBrowserApp == nullptr)
        return E_NOINTERFACE;
    return m_pBrowserApp->ExecWB(cmdID, cmdexecopt, pvaIn, pvaOut);
}

BOOL CHtmlView::PreTranslateMessage(MSG* pMsg)
{
    if (CView::PreTranslateMessage(pMsg))
        return TRUE;
    if (m_pSite == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Keys meant for windows outside this view must not reach the browser's accelerators.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return m_pSite->TranslateBrowserAccelerator(pMsg) == S_OK;
}

void CHtmlView::OnDraw(CDC*)
{
}

HRESULT CHtmlView::OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH)
{
    // S_FALSE tells the browser to show its own menu.
    return S_FALSE;
}

HRESULT CHtmlView::OnGetHostInfo(DOCHOSTUIINFO*)
{
    return E_NOTIMPL;
}

HRESULT CHtmlView::OnTranslateAccelerator(LPMSG, const GUID*, DWORD)
{
    return S_FALSE;
}

HRESULT CHtmlView::OnGetOptionKeyPath(LPOLESTR*, DWORD)
{
    return E_NOTIMPL;
}

void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL*)
{
}

void CHtmlView::OnNavigateComplete2(LPCSTR)
{
}

void CHtmlView::OnDocumentComplete(LPCSTR)
{
}

void CHtmlView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // WM_SIZE first arrives while the window is being created, before there is a site.
    if (m_pSite != nullptr)
        m_pSite->Resize();
}

void CHtmlView::OnDestroy()
{
    // Done before the base class, while the window handle is still valid for the browser to shut
    // down in.
    ReleaseBrowser();
    CView::OnDestroy();
}
