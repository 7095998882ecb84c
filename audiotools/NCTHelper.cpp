/*
 * Builds NCT objects in two ways and joins sinks to their events. CreateControlAt hosts a control
 * in a form window, and CreateWindowless makes an object without one; both fill the caller's
 * interface pointer. For objects with events the public functions create first and then call
 * ConnectSink, which needs the new interface to find the connection point. The cookie it stores in
 * the sink is what the sink's Disconnect later uses.
 */
#include "NCTHelper.h"

#include "NctComError.h"

#include <KorTrace.h>

#include <ocidl.h>
#include <ole2.h>

using Microsoft::WRL::ComPtr;

#define NCT_TRACE(hr) TraceHResult("NCTHelper", __LINE__, (hr))

namespace {

// The control of clsid in place of the placeholder, its interface I into pInterface.
template <class I>
HRESULT CreateControlAt(CWnd* pForm, CWnd& host, UINT nPlaceholderId, REFCLSID clsid, ComPtr<I>& pInterface)
{
    // Emptied first, so that a failure further down cannot leave an earlier object in the pointer.
    pInterface.Reset();
    CRect rect;
    if (CWnd* pPlaceholder = pForm->GetDlgItem(static_cast<int>(nPlaceholderId))) {
        pPlaceholder->GetWindowRect(&rect);
        pForm->ScreenToClient(&rect);
        // Removed only after its rectangle is read. The new control then takes its place and its
        // id, so GetDlgItem with that id finds the control.
        pPlaceholder->DestroyWindow();
    } else {
        pForm->GetClientRect(&rect);
    }
    if (!host.CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE, rect, pForm, nPlaceholderId))
        return E_FAIL;
    host.SetOwner(pForm);
    // GetControlUnknown lends its pointer without adding a reference, so there is nothing to
    // release except the interface asked for here.
    return host.GetControlUnknown()->QueryInterface(IID_PPV_ARGS(pInterface.ReleaseAndGetAddressOf()));
}

// CoCreateInstance, OleRun and the interface I; nothing held on failure.
template <class I>
HRESULT CreateWindowless(REFCLSID clsid, ComPtr<I>& pInterface)
{
    pInterface.Reset();
    ComPtr<IUnknown> pUnknown;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&pUnknown));
    if (FAILED(hr))
        return hr;
    // Brings an object from a local server into the running state before its own interface is
    // requested; an object that needs no such step passes through with success.
    hr = ::OleRun(pUnknown.Get());
    if (SUCCEEDED(hr))
        hr = pUnknown.As(&pInterface);
    if (FAILED(hr))
        pInterface.Reset();
    return hr;
}

// Advises the sink at the object's connection point for the sink's events,
// unless it is connected already; on failure the object is released.
template <class I>
HRESULT ConnectSink(NCTEventSink& sink, ComPtr<I>& pObject)
{
    if (sink.m_dwCookie != NCTEventSink::kNotConnected)
        return S_OK;
    ComPtr<IConnectionPointContainer> pContainer;
    ComPtr<IConnectionPoint> pPoint;
    // Kept local until Advise succeeds, so the sink's cookie changes only for a real connection.
    // Each step below runs only if the one before succeeded, and hr keeps the first failure.
    DWORD dwCookie = 0;
    HRESULT hr = pObject.As(&pContainer);
    if (SUCCEEDED(hr))
        hr = pContainer->FindConnectionPoint(sink.EventsId(), &pPoint);
    if (SUCCEEDED(hr))
        hr = pPoint->Advise(&sink, &dwCookie);
    if (FAILED(hr)) {
        // pObject refers to the sink's own member, so this empties the record the caller holds.
        pObject.Reset();
        return NCT_TRACE(hr);
    }
    sink.m_dwCookie = dwCookie;
    return S_OK;
}

// The member pointer chooses the output or the input getter, so one body serves both. Failures are
// thrown and must be caught by the caller.
void SelectFirstDevice(IAudioEditor2* pEditor,
                       HRESULT (STDMETHODCALLTYPE IAudioEditor2::*getDevice)(IAudioEditor2Device**))
{
    ComPtr<IAudioEditor2Device> pDevice;
    NctCheck((pEditor->*getDevice)(&pDevice), pEditor);
    NctCheck(pDevice->put_Num(0), pDevice.Get());
}

}  // namespace

HRESULT CreateNctEditorControl(CWnd* pForm, CWnd& host, ComPtr<IAudioEditor2>& editor)
{
    HRESULT hr = CreateControlAt(pForm, host, kNctEditorPlaceholder, CLSID_AudioEditor2, editor);
    if (FAILED(hr))
        return hr;
    try {
        SelectFirstDevice(editor.Get(), &IAudioEditor2::get_DeviceOutput);
        SelectFirstDevice(editor.Get(), &IAudioEditor2::get_DeviceInput);
    } catch (const _com_error& e) {
        // An editor without its devices selected is not handed out; the caller gets an empty
        // pointer and the error code.
        editor.Reset();
        return e.Error();
    }
    return S_OK;
}

// The three overloads differ in the type of the interface pointer, which also decides the
// placeholder and the class.
HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host, ComPtr<IAudioDisplay2>& display)
{
    return CreateControlAt(pForm, host, kNctDisplayPlaceholder, CLSID_AudioDisplay2, display);
}

HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host, ComPtr<IAudioVisualization2>& visualization)
{
    return CreateControlAt(pForm, host, kNctVisualizationPlaceholder, CLSID_AudioVisualization2, visualization);
}

HRESULT CreateNctVisualizationControl(CWnd* pForm, CWnd& host, ComPtr<IAudioVisualizationEx2>& visualization)
{
    return CreateControlAt(pForm, host, kNctVisualizationExPlaceholder, CLSID_AudioVisualizationEx2, visualization);
}

HRESULT ConnectNctEditorEvents(CWnd* pForm, NCTAudioEditor2Impl& sink)
{
    HRESULT hr = CreateNctEditorControl(pForm, sink.m_wndEditor, sink.m_pEditor);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    return ConnectSink(sink, sink.m_pEditor);
}

HRESULT ConnectNctVisualizationEvents(CWnd* pForm, NCTAudioVisualization2Impl& sink)
{
    HRESULT hr = CreateNctVisualizationControl(pForm, sink.m_wndVisualization, sink.m_pVisualization);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    return ConnectSink(sink, sink.m_pVisualization);
}

// No sink is involved, so creation is the whole job.
HRESULT CreateNctAudioObject(ComPtr<IAudioFile2>& file)
{
    return CreateWindowless(CLSID_AudioFile2, file);
}

HRESULT CreateNctRecorder(NCTAudioRecord2Impl& sink)
{
    HRESULT hr = CreateWindowless(CLSID_AudioRecord2, sink.m_pRecorder);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    return ConnectSink(sink, sink.m_pRecorder);
}

HRESULT CreateNctTransform(NCTAudioTransform2Impl& sink)
{
    HRESULT hr = CreateWindowless(CLSID_AudioTransform2, sink.m_pTransform);
    if (FAILED(hr))
        return NCT_TRACE(hr);
    return ConnectSink(sink, sink.m_pTransform);
}
