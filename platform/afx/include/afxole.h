// OLE data transfer: a data source that offers cached data to a drag, the
// data object that a drop target is handed, and the drop target that a
// window registers. Objects of these classes live as long as their owners
// keep them; the references that OLE takes only count.
#pragma once

#include "afxwin.h"
#include "afxdisp.h"

#include <ole2.h>

#include <vector>

typedef DWORD DROPEFFECT;

// A data object received from OLE: asks it for formats and global data.
class COleDataObject
{
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // With bAutoRelease the object releases the interface when it goes.
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    // A global memory copy of the format that the caller frees (GlobalFree); null when unavailable.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

    LPDATAOBJECT m_lpDataObject = nullptr;
    BOOL m_bAutoRelease = TRUE;
};

// Offers cached data through its IDataObject. Made with new, it goes with
// its last reference (InternalRelease of the creator's); an object on the
// stack must outlive the references that OLE takes.
class COleDataSource : public CCmdTarget
{
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source owns the medium (or the global memory) from here on.
    void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();

    // Runs OLE's modal drag with the given effects; answers the effect of the drop.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);

    // IID_IUnknown and IID_IDataObject: the source's data object, without a reference of its own.
    LPUNKNOWN GetInterface(const void* iid);
    DWORD InternalAddRef() { return ++m_dwRef; }
    DWORD InternalRelease();

    // Asked by IDataObject::SetData with a medium that it may keep (bRelease
    // is always TRUE: a copy when the caller keeps its own); FALSE refuses the
    // format (DV_E_FORMATETC) and leaves the medium to the caller.
    virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease);

protected:
    virtual void OnFinalRelease() { delete this; }

private:
    struct CacheEntry
    {
        FORMATETC formatEtc;
        STGMEDIUM stgMedium;
    };
    class XDataObject : public IDataObject
    {
    public:
        explicit XDataObject(COleDataSource& owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP GetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) override;
        STDMETHODIMP GetDataHere(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium) override;
        STDMETHODIMP QueryGetData(LPFORMATETC lpFormatEtc) override;
        STDMETHODIMP GetCanonicalFormatEtc(LPFORMATETC lpFormatEtcIn, LPFORMATETC lpFormatEtcOut) override;
        STDMETHODIMP SetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease) override;
        STDMETHODIMP EnumFormatEtc(DWORD dwDirection, LPENUMFORMATETC* ppEnumFormatEtc) override;
        STDMETHODIMP DAdvise(LPFORMATETC, DWORD, LPADVISESINK, LPDWORD) override;
        STDMETHODIMP DUnadvise(DWORD) override;
        STDMETHODIMP EnumDAdvise(LPENUMSTATDATA*) override;

    private:
        COleDataSource& m_owner;
    };

    const CacheEntry* Lookup(const FORMATETC& formatEtc) const;

    XDataObject m_xDataObject{*this};
    std::vector<CacheEntry> m_cache;
    DWORD m_dwRef = 1;
};

// The OLE drop target of one window. Register hands the window to OLE; the
// registration ends with Revoke, with the window (WM_NCDESTROY) or with the
// object. The effects that the handlers answer are kept within the effects
// that the source allows: a copy becomes a move and a move a copy when only
// the other is allowed.
class COleDropTarget : public CCmdTarget
{
public:
    COleDropTarget();
    ~COleDropTarget() override;

    BOOL Register(CWnd* pWnd);
    virtual void Revoke();

    // Points are in the client coordinates of pWnd.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Asked first at a drop; (DROPEFFECT)-1 leaves the drop to OnDrop, else
    // its answer is the drop's effect.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    // TRUE accepts the drop with the effect that OnDragOver last chose.
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);

    HWND m_hWnd = nullptr;  // the registered window

private:
    class XDropTarget : public IDropTarget
    {
    public:
        explicit XDropTarget(COleDropTarget& owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;
        STDMETHODIMP DragEnter(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt, LPDWORD pdwEffect) override;
        STDMETHODIMP DragOver(DWORD dwKeyState, POINTL pt, LPDWORD pdwEffect) override;
        STDMETHODIMP DragLeave() override;
        STDMETHODIMP Drop(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt, LPDWORD pdwEffect) override;

    private:
        COleDropTarget& m_owner;
    };

    CPoint ClientPoint(POINTL pt) const;

    XDropTarget m_xDropTarget{*this};
    COleDataObject m_dataObject;  // of the drag in progress
    DWORD m_dwRef = 1;
};
