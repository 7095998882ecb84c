// The bind-status callback of URLDownloadToCacheFileA: drives the progress
// bar, stops the transfer once the user has pressed Cancel, and keeps the
// server's HTTP status (a server's error page must not pass for the file).
// It lives on the heap: the binding may still hold and call it after the
// download returns, so the owner detaches it from the progress window then.
#pragma once

#include <windows.h>
#include <urlmon.h>

class SetupProgressUi;

class CDownloadBindStatusCallback : public IBindStatusCallback, public IHttpNegotiate
{
public:
    explicit CDownloadBindStatusCallback(SetupProgressUi& progress);
    CDownloadBindStatusCallback(const CDownloadBindStatusCallback&) = delete;
    CDownloadBindStatusCallback& operator=(const CDownloadBindStatusCallback&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP OnStartBinding(DWORD reserved, IBinding* binding) override;
    STDMETHODIMP GetPriority(LONG* priority) override;
    STDMETHODIMP OnLowResource(DWORD reserved) override;
    STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG statusCode, LPCWSTR statusText) override;
    STDMETHODIMP OnStopBinding(HRESULT result, LPCWSTR error) override;
    STDMETHODIMP GetBindInfo(DWORD* bindFlags, BINDINFO* bindInfo) override;
    STDMETHODIMP OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP OnObjectAvailable(REFIID riid, IUnknown* object) override;

    STDMETHODIMP BeginningTransaction(LPCWSTR url, LPCWSTR headers, DWORD reserved, LPWSTR* additionalHeaders) override;
    STDMETHODIMP OnResponse(DWORD responseCode, LPCWSTR responseHeaders, LPCWSTR requestHeaders,
                            LPWSTR* additionalHeaders) override;

    // The last HTTP status the server sent; 0 when none came.
    DWORD ResponseCode() const { return m_responseCode; }
    // Later calls no longer reach the progress window (and abort).
    void Detach() { m_progress = nullptr; }

private:
    virtual ~CDownloadBindStatusCallback() = default;

    SetupProgressUi* m_progress;
    LONG m_references = 1;
    DWORD m_responseCode = 0;
    ULONG m_lastProgress = 0;
};
