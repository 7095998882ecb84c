// The container side that a window gives the one OLE object it hosts: the
// client site, the in-place site and the in-place frame, with the object's
// interfaces. Reference counted; the derived site adds its own interfaces
// through QueryExtraInterface.
#pragma once

#include <afxbase.h>

#include <ocidl.h>
#include <oleidl.h>
#include <wrl/client.h>

class COleInPlaceSite : public IOleClientSite, public IOleInPlaceSiteEx, public IOleInPlaceFrame
{
public:
    COleInPlaceSite(const COleInPlaceSite&) = delete;
    COleInPlaceSite& operator=(const COleInPlaceSite&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL fShow) override;
    STDMETHODIMP RequestNewObjectLayout() override;

    // IOleWindow (of the in-place site and the frame)
    STDMETHODIMP GetWindow(HWND* phwnd) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;

    // IOleInPlaceSite and IOleInPlaceSiteEx
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                  LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    STDMETHODIMP Scroll(SIZE scrollExtent) override;
    STDMETHODIMP OnUIDeactivate(BOOL fUndoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
    STDMETHODIMP OnInPlaceActivateEx(BOOL* pfNoRedraw, DWORD dwFlags) override;
    STDMETHODIMP OnInPlaceDeactivateEx(BOOL fNoRedraw) override;
    STDMETHODIMP RequestUIActivate() override;

    // IOleInPlaceUIWindow and IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT lprectBorder) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
    STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;
    STDMETHODIMP EnableModeless(BOOL fEnable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;

protected:
    // The object goes into hWnd at rect (client coordinates); hWndFrame is
    // the frame the object is told about.
    COleInPlaceSite(HWND hWnd, const RECT& rect, HWND hWndFrame) : m_hWnd(hWnd), m_rect(rect), m_hWndFrame(hWndFrame) {}
    virtual ~COleInPlaceSite() = default;

    // Another interface of the derived site, not yet referenced; null when
    // it has none.
    virtual void* QueryExtraInterface(REFIID) { return nullptr; }
    // Gives the created object this site and activates it in place in the window.
    HRESULT ActivateInPlace();
    // Deactivates, closes and releases the object.
    void CloseObject();

    HWND m_hWnd;
    RECT m_rect;
    HWND m_hWndFrame;
    Microsoft::WRL::ComPtr<IOleObject> m_pObject;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> m_pInPlaceObject;
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> m_pActiveObject;

private:
    LONG m_nRef = 1;
};
