// A small windowed ActiveX control: what a container needs to create it, put
// it into a window in place and show it (IOleObject, IOleInPlaceObject,
// IOleInPlaceActiveObject, IOleControl, IViewObject2, IPersistStreamInit).
// In-place activation asks the client site's IOleInPlaceSite for the parent
// window and the rectangle; without one the control takes the parent and
// rectangle given to DoVerb. Derived classes paint (also into a container's
// DC through IViewObject::Draw) and see the mouse.
#pragma once

#include "DShowUnknown.h"

#include <ocidl.h>
#include <olectl.h>

// Base class for a windowed control, joining six COM interfaces to the IUnknown handling of
// CUnknown. A derived class has to supply Paint; OnMouseMessage has an empty body, so overriding
// it is optional. Calls that need no work are answered inline here: notifications the control has
// no use for return S_OK, and optional features it lacks return E_NOTIMPL. The remaining methods
// share the site pointers, the advise connections, the extent and the window handle kept at the
// end of the class.
class OleControl : public CUnknown,
                   public IOleObject,
                   public IOleInPlaceObject,
                   public IOleInPlaceActiveObject,
                   public IOleControl,
                   public IViewObject2,
                   public IPersistStreamInit
{
public:
    // With an outer object the control is aggregated, and its identity is that of the outer
    // object.
    OleControl(IUnknown* outer, const CLSID& clsid);
    ~OleControl() override;

    // IUnknown is inherited along several paths and IOleWindow along two, so a pointer handed out
    // has to be cast through one named interface; a direct cast to IOleWindow is ambiguous and
    // does not compile.
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    // The names are ignored, but success is returned because a container may treat them as a
    // routine step of embedding.
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent,
                                     LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    // S_OK tells the container that the object is up to date, which fits Update having nothing to
    // do.
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* type) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    // IOleObject's form with two parameters; the overload with four further down belongs to
    // IViewObject2. Both describe the same control, so a change to one has to be matched in the
    // other.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    // These connections concern the object as a whole (close, save, rename); changes of the
    // picture are announced through SetAdvise instead.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advise) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow (of both in-place interfaces)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    // One override serves both in-place interfaces, since each inherits this method from its own
    // IOleWindow.
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    // Succeeds without doing anything, so the window is left as it is.
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    // Changes of the container's ambient properties are accepted and have no effect.
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    // IViewObject allows one view sink at a time, unlike Advise, which gives each sink a
    // connection number.
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override;

    // IPersistStreamInit (no persistent state)
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    // S_FALSE means unchanged since the last save, so a container that asks first has no reason to
    // call Save.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    // Load reads nothing and Save writes nothing, so the two agree on the stream position. If one
    // starts to use the stream, the other has to change with it.
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override { return S_OK; }

    // Null while the control has no window, so callers must check it.
    HWND Window() const { return m_window; }

protected:
    // Paints the whole of area into dc.
    virtual void Paint(HDC dc, const RECT& area) = 0;
    // Mouse messages of the control's window (client coordinates in lParam).
    virtual void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {}
    // Repaints the window, when there is one.
    void Invalidate();

private:
    HRESULT ActivateInPlace(IOleClientSite* activeSite, HWND parent, LPCRECT position);
    void PaintWindow();
    // Static because Windows calls it without an object; the control has to be found from the
    // window handle.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const CLSID m_clsid;
    // Plain COM pointers: nothing releases them automatically, so each reference that is kept
    // needs its own Release.
    IOleClientSite* m_clientSite = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleAdviseHolder* m_adviseHolder = nullptr;
    IAdviseSink* m_viewSink = nullptr;
    // The aspects and flags belong to m_viewSink, and GetAdvise has to report them along with it.
    DWORD m_viewAspects = 0;
    DWORD m_viewFlags = 0;
    // OLE measures extents in hundredths of a millimetre: 2540 is 25.4 mm, one inch, or 96 pixels
    // at 96 dpi.
    SIZEL m_extent{2540, 2540};
    HWND m_window = nullptr;
};
