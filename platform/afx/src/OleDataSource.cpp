/*
 * Offers cached data to other programs through IDataObject, for example as the source of a drag.
 * CacheData fills m_cache, whose entries own their media, and the nested XDataObject answers
 * format queries from it through Lookup. GetData hands out copies, so the cache can serve the same
 * format again. XDataObject has no reference count of its own: its calls go to the owner, whose
 * last release runs OnFinalRelease.
 */
#include "afxole.h"

#include <shlobj.h>

namespace {

// A medium that its receiver may release on its own: global memory is
// duplicated, streams and storages get a reference of their own.
HRESULT CopyStgMedium(CLIPFORMAT cfFormat, const STGMEDIUM& source, STGMEDIUM& copy)
{
    copy = source;
    // The copy must not name the source's owner, or releasing the copy would call that owner
    // instead of freeing the copy.
    copy.pUnkForRelease = nullptr;
    switch (source.tymed) {
    case TYMED_HGLOBAL:
        copy.hGlobal = static_cast<HGLOBAL>(OleDuplicateData(source.hGlobal, cfFormat, GMEM_MOVEABLE));
        return copy.hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
    case TYMED_ISTREAM:
        // The copied struct shares the stream pointer, so it needs a reference for the receiver's
        // release to give back.
        copy.pstm->AddRef();
        return S_OK;
    case TYMED_ISTORAGE:
        copy.pstg->AddRef();
        return S_OK;
    default:
        return DV_E_TYMED;
    }
}

// The button that ends the drag with a drop (the one held at its start) and
// the other one, which cancels it.
class ButtonDropSource : public IDropSource
{
public:
    ButtonDropSource()
    {
        // A negative key state means that the button is down. Just a drag with the right button
        // alone drops on the right one; if both are held, the left one counts.
        const bool rightOnly = GetKeyState(VK_RBUTTON) < 0 && GetKeyState(VK_LBUTTON) >= 0;
        m_dwButtonDrop = rightOnly ? MK_RBUTTON : MK_LBUTTON;
        m_dwButtonCancel = rightOnly ? MK_LBUTTON : MK_RBUTTON;
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *ppv = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of DoDragDrop, which outlasts every reference.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    // The counts are constants and nothing is deleted, since the object's lifetime is that of its
    // stack frame.
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override
    {
        // Cancelling is tested first, so pressing the other button wins even if the drag button
        // goes up at the same moment. In a left drag, a state without MK_LBUTTON means a drop.
        if (bEscapePressed || (dwKeyState & m_dwButtonCancel) != 0)
            return DRAGDROP_S_CANCEL;
        if ((dwKeyState & m_dwButtonDrop) == 0)
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    // Leaves the cursor to OLE, which shows its standard one for the current effect.
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    DWORD m_dwButtonDrop;
    DWORD m_dwButtonCancel;
};

bool SameFormat(const FORMATETC& a, const FORMATETC& b)
{
    // The medium and target device are left out: Lookup tests the medium itself, and CacheData
    // replaces an entry even when its medium differs.
    return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && a.lindex == b.lindex;
}

}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    Empty();
}

// Takes over the medium: the struct is copied as it is and released later by the cache, so the
// caller must not free it. Caching a format again with the same aspect and index replaces the old
// entry.
void COleDataSource::CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    CacheEntry entry;
    entry.formatEtc = lpFormatEtc != nullptr ? *lpFormatEtc : FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, 0};
    entry.formatEtc.cfFormat = cfFormat;
    // The target device pointer belongs to the caller and could become invalid while the entry
    // lives on, so it is dropped.
    entry.formatEtc.ptd = nullptr;
    // The entry describes the medium really held, whatever the caller's FORMATETC says; Lookup
    // relies on this.
    entry.formatEtc.tymed = lpStgMedium->tymed;
    entry.stgMedium = *lpStgMedium;
    for (CacheEntry& cached : m_cache) {
        if (SameFormat(cached.formatEtc, entry.formatEtc)) {
            // Released before the entry is overwritten, since the old medium's handle would
            // otherwise be lost.
            ReleaseStgMedium(&cached.stgMedium);
            cached = entry;
            return;
        }
    }
    m_cache.push_back(entry);
}

// Wraps the handle in a medium without an owner, so ReleaseStgMedium later frees the memory
// itself.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    STGMEDIUM stgMedium = {};
    stgMedium.tymed = TYMED_HGLOBAL;
    stgMedium.hGlobal = hGlobal;
    CacheData(cfFormat, &stgMedium, lpFormatEtc);
}

void COleDataSource::Empty()
{
    // The media have to be released one by one, because clearing the vector does not free what the
    // handles name.
    for (CacheEntry& entry : m_cache)
        ReleaseStgMedium(&entry.stgMedium);
    m_cache.clear();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects)
{
    ButtonDropSource dropSource;
    DWORD dwEffect = DROPEFFECT_NONE;
    // Runs until the drag ends. A cancelled or failed drag reports no effect, so a caller that
    // deletes moved data after DROPEFFECT_MOVE keeps it in that case.
    if (::DoDragDrop(&m_xDataObject, &dropSource, dwEffects, &dwEffect) != DRAGDROP_S_DROP)
        return DROPEFFECT_NONE;
    return dwEffect;
}

// Takes a pointer to an IID and returns the interface without adding a reference; QueryInterface
// adds it.
LPUNKNOWN COleDataSource::GetInterface(const void* iid)
{
    const IID& wanted = *static_cast<const IID*>(iid);
    if (wanted == IID_IUnknown || wanted == IID_IDataObject)
        return &m_xDataObject;
    return nullptr;
}

DWORD COleDataSource::InternalRelease()
{
    // The count is kept in a local because OnFinalRelease may destroy this object, after which the
    // member can no longer be read.
    const DWORD dwRef = --m_dwRef;
    if (dwRef == 0)
        OnFinalRelease();
    return dwRef;
}

BOOL COleDataSource::OnSetData(LPFORMATETC, LPSTGMEDIUM, BOOL)
{
    // Accepts no data, so SetData ends in DV_E_FORMATETC.
    return FALSE;
}

const COleDataSource::CacheEntry* COleDataSource::Lookup(const FORMATETC& formatEtc) const
{
    for (const CacheEntry& entry : m_cache) {
        // Media are bit flags, so a caller can offer several: a request for TYMED_HGLOBAL |
        // TYMED_ISTREAM (1 | 4 = 5) matches an entry that holds global memory (1).
        if (SameFormat(entry.formatEtc, formatEtc) && (entry.formatEtc.tymed & formatEtc.tymed) != 0)
            return &entry;
    }
    return nullptr;
}

STDMETHODIMP COleDataSource::XDataObject::QueryInterface(REFIID iid, void** ppv)
{
    if (ppv == nullptr)
        return E_POINTER;
    *ppv = m_owner.GetInterface(&iid);
    if (*ppv == nullptr)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::AddRef()
{
    return m_owner.InternalAddRef();
}

STDMETHODIMP_(ULONG) COleDataSource::XDataObject::Release()
{
    return m_owner.InternalRelease();
}

STDMETHODIMP COleDataSource::XDataObject::GetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium)
{
    if (lpFormatEtc == nullptr || lpStgMedium == nullptr)
        return E_POINTER;
    const CacheEntry* entry = m_owner.Lookup(*lpFormatEtc);
    if (entry == nullptr)
        return DV_E_FORMATETC;
    // The receiver gets a copy it can release alone. A cached medium other than global memory, a
    // stream or a storage gives DV_E_TYMED, even though QueryGetData accepts it.
    return CopyStgMedium(entry->formatEtc.cfFormat, entry->stgMedium, *lpStgMedium);
}

STDMETHODIMP COleDataSource::XDataObject::GetDataHere(LPFORMATETC, LPSTGMEDIUM)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleDataSource::XDataObject::QueryGetData(LPFORMATETC lpFormatEtc)
{
    if (lpFormatEtc == nullptr)
        return E_POINTER;
    return m_owner.Lookup(*lpFormatEtc) != nullptr ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::GetCanonicalFormatEtc(LPFORMATETC, LPFORMATETC lpFormatEtcOut)
{
    if (lpFormatEtcOut == nullptr)
        return E_POINTER;
    // The answer does not depend on a target device, so the output has none, and the return code
    // says that the format is equivalent to the one passed in.
    lpFormatEtcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

// Gives OnSetData a medium it may keep, and settles who frees it if the data is refused.
STDMETHODIMP COleDataSource::XDataObject::SetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease)
{
    if (lpFormatEtc == nullptr || lpStgMedium == nullptr)
        return E_POINTER;
    // OnSetData may keep what it is handed: a copy when the caller keeps its medium.
    STGMEDIUM owned = *lpStgMedium;
    // With bRelease the caller gives its medium away, so the plain struct copy above is enough.
    if (!bRelease) {
        HRESULT hr = CopyStgMedium(lpFormatEtc->cfFormat, *lpStgMedium, owned);
        if (FAILED(hr))
            return hr;
    }
    if (m_owner.OnSetData(lpFormatEtc, &owned, TRUE))
        return S_OK;
    // The copy made above has no other owner and is freed here. With bRelease, a failed call
    // leaves the medium with the caller.
    if (!bRelease)
        ReleaseStgMedium(&owned);
    return DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, LPENUMFORMATETC* ppEnumFormatEtc)
{
    if (ppEnumFormatEtc == nullptr)
        return E_POINTER;
    *ppEnumFormatEtc = nullptr;
    // Lists the formats that can be read; the other direction is not supported.
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const CacheEntry& entry : m_owner.m_cache)
        formats.push_back(entry.formatEtc);
    // The shell's enumerator takes its own copy of the array, so the local vector may end with
    // this call.
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), ppEnumFormatEtc);
}

STDMETHODIMP COleDataSource::XDataObject::DAdvise(LPFORMATETC, DWORD, LPADVISESINK, LPDWORD)
{
    // Changes to the cache are not announced, so no advise connection is accepted.
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::XDataObject::EnumDAdvise(LPENUMSTATDATA*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}
