/*
 * Turns the progress reports of a running urlmon download into steps of the progress bar, and
 * answers with an abort once the user has cancelled or the window is detached. The same object
 * serves as the HTTP negotiation interface, through which it picks up the status code. Its life
 * hangs on the reference count alone, which starts at 1 for the creator.
 */
#include "DownloadBindStatusCallback.h"

#include "SetupProgressUi.h"

CDownloadBindStatusCallback::CDownloadBindStatusCallback(SetupProgressUi& progress) : m_progress(&progress)
{
}

STDMETHODIMP CDownloadBindStatusCallback::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    // Both bases contain an IUnknown, and COM wants the same IUnknown pointer on each query, so it
    // is handed out through IBindStatusCallback.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback)) {
        *object = static_cast<IBindStatusCallback*>(this);
        AddRef();
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IHttpNegotiate)) {
        *object = static_cast<IHttpNegotiate*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDownloadBindStatusCallback::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) CDownloadBindStatusCallback::Release()
{
    // The count is kept in a local because the members are gone after the delete.
    LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

STDMETHODIMP CDownloadBindStatusCallback::OnStartBinding(DWORD, IBinding*)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::GetPriority(LONG*)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnLowResource(DWORD)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR)
{
    if (!m_progress)
        return E_ABORT;
    switch (statusCode) {
    case BINDSTATUS_BEGINDOWNLOADDATA:
        m_progress->SetRange(progressMax);
        m_lastProgress = 0;
        [[fallthrough]];
    case BINDSTATUS_DOWNLOADINGDATA:
        // Reports are running totals while the bar takes steps: 2000 after 0 advances by 2000,
        // then 3500 advances by 1500.
        if (progress != m_lastProgress) {
            m_progress->Advance(progress - m_lastProgress);
            m_lastProgress = progress;
        }
        break;
    case BINDSTATUS_ENDDOWNLOADDATA:
        // Brings the bar up to the full size when the last report fell short: 3500 of 5000 adds
        // 1500.
        if (progressMax != m_lastProgress) {
            m_progress->Advance(progressMax - m_lastProgress);
            m_lastProgress = progressMax;
        }
        break;
    default:
        return S_OK;
    }
    return m_progress->IsCancelled() ? E_ABORT : S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnStopBinding(HRESULT, LPCWSTR)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::GetBindInfo(DWORD*, BINDINFO*)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnObjectAvailable(REFIID, IUnknown*)
{
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders)
{
    if (additionalHeaders)
        *additionalHeaders = nullptr;
    return S_OK;
}

STDMETHODIMP CDownloadBindStatusCallback::OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders)
{
    if (additionalHeaders)
        *additionalHeaders = nullptr;
    m_responseCode = responseCode;
    return S_OK;
}
