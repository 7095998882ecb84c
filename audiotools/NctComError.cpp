/*
 * Turns a failed HRESULT into a thrown _com_error.
 */
#include "NctComError.h"

#include <wrl/client.h>

void NctRaiseError(HRESULT hr, IUnknown* pObject, REFIID iid)
{
    IErrorInfo* pErrorInfo = nullptr;
    Microsoft::WRL::ComPtr<ISupportErrorInfo> pSupport;
    // The thread's error information is fetched only when the object vouches for this interface;
    // otherwise the exception carries the code alone.
    if (pObject != nullptr && SUCCEEDED(pObject->QueryInterface(IID_PPV_ARGS(&pSupport))) &&
        pSupport->InterfaceSupportsErrorInfo(iid) == S_OK && ::GetErrorInfo(0, &pErrorInfo) != S_OK)
        pErrorInfo = nullptr;
    // The error object takes over the reference of GetErrorInfo.
    throw _com_error(hr, pErrorInfo);
}
