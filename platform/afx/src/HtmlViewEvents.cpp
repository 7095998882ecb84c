// The browser's host questions and navigation events, handed to the view.
#include "HtmlViewSite.h"

#include <exdispid.h>

namespace {

// The argument itself when the browser passed a reference to a VARIANT.
const VARIANT& Arg(const VARIANTARG& arg)
{
    // The result refers to the caller's data, so it is valid only as long as the event's arguments
    // are.
    return arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal != nullptr ? *arg.pvarVal : arg;
}

CString TextArg(const VARIANTARG& arg)
{
    const VARIANT& v = Arg(arg);
    // Other types and null strings give an empty text, not an error.
    return v.vt == VT_BSTR && v.bstrVal != nullptr ? CString(v.bstrVal) : CString();
}

DWORD NumberArg(const VARIANTARG& arg)
{
    // A plain copy that shares its contents with the event's argument, so only v, the converted
    // value, is cleared below. A value that cannot be converted to VT_UI4 gives 0.
    VARIANT source = Arg(arg);
    VARIANT v;
    ::VariantInit(&v);
    DWORD n = 0;
    if (SUCCEEDED(::VariantChangeType(&v, &source, 0, VT_UI4)))
        n = v.ulVal;
    ::VariantClear(&v);
    return n;
}

void BytesArg(const VARIANTARG& arg, CByteArray& bytes)
{
    const VARIANT& v = Arg(arg);
    // Just a byte array is accepted; with anything else, such as a navigation that posts nothing,
    // the array is left as it came in.
    if (v.vt != (VT_ARRAY | VT_UI1) || v.parray == nullptr)
        return;
    LONG lower = 0;
    // Starting below the lower bound means that failed bound queries look like an empty array and
    // end at the check below.
    LONG upper = -1;
    ::SafeArrayGetLBound(v.parray, 1, &lower);
    ::SafeArrayGetUBound(v.parray, 1, &upper);
    void* pData = nullptr;
    if (upper < lower || FAILED(::SafeArrayAccessData(v.parray, &pData)))
        return;
    // Both bounds are inclusive: 0 and 3 mean 4 bytes.
    bytes.SetSize(upper - lower + 1);
    memcpy(bytes.GetData(), pData, static_cast<size_t>(upper - lower + 1));
    ::SafeArrayUnaccessData(v.parray);
}

}  // namespace

STDMETHODIMP CHtmlViewSite::ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved, IDispatch* pdispReserved)
{
    // Once the view is gone the site gives the same answer as the view's default method, S_FALSE,
    // and the browser shows its own menu.
    return m_pView != nullptr ? m_pView->OnShowContextMenu(dwID, ppt, pcmdtReserved, pdispReserved) : S_FALSE;
}

STDMETHODIMP CHtmlViewSite::GetHostInfo(DOCHOSTUIINFO* pInfo)
{
    return m_pView != nullptr ? m_pView->OnGetHostInfo(pInfo) : E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                   IOleInPlaceUIWindow*)
{
    // S_FALSE leaves the browser to put up its own user interface.
    return S_FALSE;
}

STDMETHODIMP CHtmlViewSite::HideUI()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::UpdateUI()
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::OnDocWindowActivate(BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::OnFrameWindowActivate(BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID)
{
    // S_FALSE means the key was not used here, so the browser goes on to handle it.
    return m_pView != nullptr ? m_pView->OnTranslateAccelerator(lpMsg, pguidCmdGroup, nCmdID) : S_FALSE;
}

STDMETHODIMP CHtmlViewSite::GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw)
{
    return m_pView != nullptr ? m_pView->OnGetOptionKeyPath(pchKey, dw) : E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget)
{
    *ppDropTarget = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::GetExternal(IDispatch** ppDispatch)
{
    *ppDispatch = nullptr;
    // No object is offered to scripts as window.external. The out pointer is set to null first, as
    // in the other methods that return an interface or string, so the browser never reads a stray
    // value.
    return S_FALSE;
}

STDMETHODIMP CHtmlViewSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut)
{
    *ppchURLOut = nullptr;
    // S_FALSE with a null result means the address is used untranslated.
    return S_FALSE;
}

STDMETHODIMP CHtmlViewSite::FilterDataObject(IDataObject*, IDataObject** ppDORet)
{
    *ppDORet = nullptr;
    return S_FALSE;
}

STDMETHODIMP CHtmlViewSite::GetTypeInfoCount(UINT* pctinfo)
{
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CHtmlViewSite::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // The browser's events arrive with fixed numeric IDs, so Invoke works without any name lookup.
    return E_NOTIMPL;
}

STDMETHODIMP CHtmlViewSite::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT*,
                                   EXCEPINFO*, UINT*)
{
    // Events can still arrive after the view has gone, and they are then accepted without effect.
    if (m_pView == nullptr || pDispParams == nullptr)
        return S_OK;
    // The arguments come last first: the URL of both completions is the second from the end.
    switch (dispIdMember) {
    case DISPID_BEFORENAVIGATE2:
        // The count is checked because OnBeforeNavigate2 reads fixed positions up to args[5]; an
        // event of another shape is ignored.
        if (pDispParams->cArgs == 7)
            OnBeforeNavigate2(*pDispParams);
        break;
    case DISPID_NAVIGATECOMPLETE2:
        // For the two arguments pDisp and URL, the reversed order puts the URL at index 0.
        if (pDispParams->cArgs == 2)
            m_pView->OnNavigateComplete2(TextArg(pDispParams->rgvarg[0]));
        break;
    case DISPID_DOCUMENTCOMPLETE:
        if (pDispParams->cArgs == 2)
            m_pView->OnDocumentComplete(TextArg(pDispParams->rgvarg[0]));
        break;
    default:
        // Other events are ignored but still answered with S_OK.
        break;
    }
    return S_OK;
}

void CHtmlViewSite::OnBeforeNavigate2(DISPPARAMS& params)
{
    // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel.
    VARIANTARG* args = params.rgvarg;
    CByteArray postedData;
    // With seven arguments stored in reverse, the one at place p, counted from 0, is at index 6 -
    // p: PostData is at place 4, so index 2, and URL at place 1, so index 5.
    BytesArg(args[2], postedData);
    // A handler that leaves this alone lets the navigation go ahead.
    BOOL bCancel = FALSE;
    m_pView->OnBeforeNavigate2(TextArg(args[5]), NumberArg(args[4]), TextArg(args[3]), postedData, TextArg(args[1]),
                               &bCancel);
    // Cancel is the one argument passed back. It is written as VARIANT_TRUE, which is -1, because
    // a BOOL of 1 is not the Automation value for true.
    if (args[0].vt == (VT_BYREF | VT_BOOL) && args[0].pboolVal != nullptr)
        *args[0].pboolVal = bCancel ? VARIANT_TRUE : VARIANT_FALSE;
}
