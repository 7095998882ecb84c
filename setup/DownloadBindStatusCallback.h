// The bind-status callback of URLDownloadToCacheFileA: drives the progress
// bar and stops the transfer once the user has pressed Cancel.
#pragma once

#include <windows.h>
#include <urlmon.h>

class SetupProgressUi;

class CDownloadBindStatusCallback : public IBindStatusCallback
{
public:
    explicit CDownloadBindStatusCallback(SetupProgressUi& progress);
    virtual ~CDownloadBindStatusCallback() = default;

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

private:
    SetupProgressUi& m_progress;
    LONG m_references = 1;
    ULONG m_lastProgress = 0;
};
