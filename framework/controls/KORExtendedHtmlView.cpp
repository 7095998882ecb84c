/*
 * Hosts the browser control and steers it through the host callbacks for menu, flags, keys and
 * option path. The constructor derives the program's own registry key, on which the page set-up
 * exchange depends. The first OnInitialUpdate loads the initial HTML and dispatches messages until
 * the document is ready or the time is up. Printing and page set-up run inside a scope object that
 * exchanges the page set-up before and after the command. Printing first saves the document to a
 * temporary file, which the next save or the destructor removes.
 */
#include "KORExtendedHtmlView.h"

#include "KORFileTool.h"
#include "KorHtmlHost.h"
#include "KorHtmlText.h"
#include "KorTiming.h"
#include "KorTrace.h"

#include <afxres.h>
#include <afxwinapp.h>
#include <mshtml.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

IMPLEMENT_DYNCREATE(CKORExtendedHtmlView, CHtmlView)

BEGIN_MESSAGE_MAP(CKORExtendedHtmlView, CHtmlView)
    ON_COMMAND(ID_FILE_PRINT, &CKORExtendedHtmlView::OnFilePrint)
    ON_COMMAND(ID_FILE_PAGE_SETUP, &CKORExtendedHtmlView::OnFilePageSetup)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CKORExtendedHtmlView::OnFilePageSetup)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const char SOURCE[] = ".\\KORExtendedHtmlView";
const char KEY_NAME[] = "WebBrowserControl";
const char BROWSER_KEY[] = "Software\\Microsoft\\Internet Explorer";

// Gives an empty string until SetRegistryKey has been called, so views have to be created after
// it. With registry key "Vendor" and profile "Program" the result is
// Software\Vendor\Program\WebBrowserControl.
CString MakeOwnKey()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pszRegistryKey == nullptr || pApp->m_pszProfileName == nullptr)
        return CString();
    return CString("Software\\") + pApp->m_pszRegistryKey + "\\" + pApp->m_pszProfileName + "\\" + KEY_NAME;
}

// The program's page set-up stands in the browser's key for the life of the object.
class CProgramPageSetupScope
{
public:
    explicit CProgramPageSetupScope(CKORExtendedHtmlView& view) : m_view(view)
    {
        m_view.ExchangePageSetup(CKorHtmlPageSetup::enterProgramSetup);
    }
    // Being a destructor, this also runs on the early return in OnFilePrint, so a failed save
    // leaves the scope in the same way as a finished print.
    ~CProgramPageSetupScope() { m_view.ExchangePageSetup(CKorHtmlPageSetup::leaveProgramSetup); }
    CProgramPageSetupScope(const CProgramPageSetupScope&) = delete;
    CProgramPageSetupScope& operator=(const CProgramPageSetupScope&) = delete;

private:
    CKORExtendedHtmlView& m_view;
};

// Owns one string received through an out parameter. Call Out just once per object: a second
// string would overwrite the first without freeing it. An unused object is fine, as SysFreeString
// accepts null.
class CBstr
{
public:
    CBstr() = default;
    ~CBstr() { ::SysFreeString(m_bstr); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;

    BSTR* Out() { return &m_bstr; }
    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr = nullptr;
};

}  // namespace

// The page set-up is the user's: its root is the current user's key.
CKORExtendedHtmlView::CKORExtendedHtmlView()
    : m_strOwnKey(MakeOwnKey()), m_PageSetup(HKEY_CURRENT_USER, BROWSER_KEY, m_strOwnKey)
{
    // m_PageSetup is built from m_strOwnKey, and members are initialised in the order of their
    // declaration, so the key has to stay declared ahead of it.
    if (!m_strOwnKey.IsEmpty())
        m_PageSetup.InitialiseOnFirstUse();
}

CKORExtendedHtmlView::~CKORExtendedHtmlView()
{
    if (!m_strSavedDocument.IsEmpty() && ::GetFileAttributesA(m_strSavedDocument) != INVALID_FILE_ATTRIBUTES)
        CKORFileTool::Remove(m_strSavedDocument);
    m_strSavedDocument.Empty();
}

BOOL CKORExtendedHtmlView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (CHtmlView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return TRUE;
    KorTrace(KORTRACE_ALL, "CKORExtendedHtmlView::Create: no web browser control\n");
    return FALSE;
}

void CKORExtendedHtmlView::OnInitialUpdate()
{
    if (!m_bInitialNavigationDone) {
        // Set before navigating, because the wait below dispatches messages and a nested call must
        // not start a second navigation.
        m_bInitialNavigationDone = true;
        if (GetLocationURL().IsEmpty() && !m_strInitialHtml.IsEmpty()) {
            Navigate2(KorHtmlFirstDocument(m_strInitialHtml));
            WaitForDocComplete();
        }
    }
    CHtmlView::OnInitialUpdate();
}

HRESULT CKORExtendedHtmlView::OnShowContextMenu(DWORD, LPPOINT, LPUNKNOWN, LPDISPATCH)
{
    // S_OK tells the browser that the host has dealt with the menu, so it shows none.
    return S_OK;
}

HRESULT CKORExtendedHtmlView::OnGetHostInfo(DOCHOSTUIINFO* pInfo)
{
    pInfo->cbSize = sizeof(DOCHOSTUIINFO);
    pInfo->dwFlags = KOR_HTML_HOST_FLAGS;
    return S_OK;
}

HRESULT CKORExtendedHtmlView::OnTranslateAccelerator(LPMSG lpMsg, const GUID*, DWORD)
{
    // S_OK means the key is used up and the browser does not act on it; S_FALSE leaves the key to
    // the browser.
    if (lpMsg == nullptr)
        return S_OK;
    // GetKeyState sets the high bit while the key is down, which makes the value negative.
    const bool ctrlDown = ::GetKeyState(VK_CONTROL) < 0;
    const bool altDown = ::GetKeyState(VK_MENU) < 0;
    return KorHtmlSwallowsKey(lpMsg->message, static_cast<UINT>(lpMsg->wParam), ctrlDown, altDown) ? S_OK : S_FALSE;
}

HRESULT CKORExtendedHtmlView::OnGetOptionKeyPath(LPOLESTR* pchKey, DWORD)
{
    // By the interface's contract the browser frees the returned string, so it has to come from
    // CoTaskMemAlloc.
    return KorHtmlCopyOptionKeyPath(m_strOwnKey, pchKey);
}

HRESULT CKORExtendedHtmlView::ExchangePageSetup(int operation)
{
    // Without an own key there is no program set-up to exchange. The scope object does not look at
    // the result, so the command still runs.
    return m_strOwnKey.IsEmpty() ? E_FAIL : m_PageSetup.Exchange(operation);
}

// The document loads through messages of this thread, so sleeping alone would never complete it.
// Other handlers of the program can run during the wait. A timeout is only traced, and callers
// cannot tell it from success.
void CKORExtendedHtmlView::WaitForDocComplete()
{
    LARGE_INTEGER start;
    ::QueryPerformanceCounter(&start);
    while (GetReadyState() != READYSTATE_COMPLETE) {
        ::Sleep(20);
        // The limit is turned into milliseconds: 10 seconds become 10000.
        if (KorHasElapsed(start.QuadPart, static_cast<DWORD>(m_nWaitTimeout) * 1000)) {
            KorTrace(KORTRACE_ALL, "CKORExtendedHtmlView::WaitForDocComplete: TIMEOUT after %d s\n", m_nWaitTimeout);
            return;
        }
        MSG msg;
        // The bound of 999 messages brings control back to the ready state and the timeout even
        // when messages keep coming.
        for (int n = 0; n < 999 && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
            // The main loop still has to see the quit.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

HRESULT CKORExtendedHtmlView::SaveDocumentToLocation()
{
    ComPtr<IDispatch> pDispatch;
    // GetHtmlDocument hands over a reference that the caller must release. Attach takes it without
    // adding another; an assignment would leak one.
    pDispatch.Attach(GetHtmlDocument());
    if (pDispatch == nullptr)
        return TraceHResult(SOURCE, __LINE__, E_NOINTERFACE);
    ComPtr<IHTMLDocument3> pDocument;
    HRESULT hr = pDispatch.As(&pDocument);
    if (FAILED(hr))
        return TraceHResult(SOURCE, __LINE__, hr);
    ComPtr<IHTMLElement> pElement;
    hr = pDocument->get_documentElement(&pElement);
    // A call can succeed and still give no element. It is turned into a failure here, so the
    // pointer is valid below.
    if (SUCCEEDED(hr) && pElement == nullptr)
        hr = E_POINTER;
    if (FAILED(hr))
        return TraceHResult(SOURCE, __LINE__, hr);
    CBstr html;
    // The text starts at the root element, so a document type declaration before it is not part of
    // the saved file.
    hr = pElement->get_outerHTML(html.Out());
    if (FAILED(hr))
        return TraceHResult(SOURCE, __LINE__, hr);
    return SaveDocumentHtml(html.Get());
}

HRESULT CKORExtendedHtmlView::SaveDocumentHtml(BSTR html)
{
    // A file of our own, never a name taken from the page.
    CString path = CKORFileTool::GetTempFileName("htm");
    if (path.IsEmpty())
        return TraceHResult(SOURCE, __LINE__, E_FAIL);
    if (!m_strSavedDocument.IsEmpty())
        CKORFileTool::Remove(m_strSavedDocument);
    // Recorded before writing, so that even a partly written file is removed later. The previous
    // file goes only once a new name exists.
    m_strSavedDocument = path;
    return TraceHResult(SOURCE, __LINE__, KorSaveBstrToFile(path, html));
}

HRESULT CKORExtendedHtmlView::RunBrowserCommand(OLECMDID cmdID)
{
    return TraceHResult(SOURCE, __LINE__, ExecWB(cmdID, OLECMDEXECOPT_PROMPTUSER));
}

void CKORExtendedHtmlView::OnFilePrint()
{
    CProgramPageSetupScope scope(*this);
    // A saved copy is the condition for printing, but the print command itself goes to the
    // browser's live document, not to the file.
    if (FAILED(SaveDocumentToLocation())) {
        KorTrace(KORTRACE_ALL, "CKORExtendedHtmlView::OnFilePrint: the document was not saved, nothing printed\n");
        return;
    }
    RunBrowserCommand(OLECMDID_PRINT);
}

void CKORExtendedHtmlView::OnFilePageSetup()
{
    CProgramPageSetupScope scope(*this);
    RunBrowserCommand(OLECMDID_PAGESETUP);
}

BOOL CKORExtendedHtmlView::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so that it is not painted before the browser window covers
    // it, which would flicker.
    return TRUE;
}
