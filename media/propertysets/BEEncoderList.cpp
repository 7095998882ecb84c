/*
 * Keeps the codecs in vEncoders and takes one recursive lock around each public call before
 * forwarding to it. A lookup by class name can also grow the list: FindItem and SelectItem append
 * a new settings object when the search finds none, through the shared helper AppendNew.
 * SelectOrCreate and CopyListFrom take no lock themselves and rely on the caller to hold it.
 */
#include "BEEncoderList.h"

#include "PSClassRegistry.h"

#include <memory>

namespace {

// A new object of class name appended to the list; null when none is made
// (hr E_OUTOFMEMORY) or the list refuses it (E_FAIL).
CPSDOM* AppendNew(CPSPropertiesVectorImpl& encoders, LPCSTR name, HRESULT& hr)
{
    std::unique_ptr<CPSDOM> object(PSCreateObject(name));
    if (!object) {
        hr = E_OUTOFMEMORY;
        return nullptr;
    }
    // The unique_ptr still owns the object while Add runs, so a refused one is deleted on return;
    // release() hands it over only after success.
    if (FAILED(encoders.Add(object.get()))) {
        hr = E_FAIL;
        return nullptr;
    }
    hr = S_OK;
    return object.release();
}

}  // namespace

CBECmEncoderList::CBECmEncoderList()
{
    PSSetPropertyInfo(bDirectStream, "Direct stream", 25880, "Accept the input stream without conversion.", 25881, S_OK,
                      S_OK);
    bDirectStream.SetValues(false, false, 3);
}

CPSDOM* CBECmEncoderList::GetItem(long index)
{
    Lock lock(m_lock);
    return vEncoders.GetItem(index);
}

long CBECmEncoderList::GetCount()
{
    Lock lock(m_lock);
    return vEncoders.GetCount();
}

long CBECmEncoderList::GetDefaultIndex()
{
    Lock lock(m_lock);
    return vEncoders.GetDefaultIndex();
}

long CBECmEncoderList::GetChoice()
{
    Lock lock(m_lock);
    return vEncoders.GetChoice();
}

HRESULT CBECmEncoderList::SetChoice(long index)
{
    Lock lock(m_lock);
    return vEncoders.SetChoice(index);
}

HRESULT CBECmEncoderList::SetItemVisible(LPCSTR name, bool flag, long mode)
{
    Lock lock(m_lock);
    return vEncoders.SetItemVisible(name, flag, mode);
}

HRESULT CBECmEncoderList::SetItemChangeable(LPCSTR name, bool flag, long mode)
{
    Lock lock(m_lock);
    return vEncoders.SetItemChangeable(name, flag, mode);
}

CPSDOM* CBECmEncoderList::FindItem(LPCSTR name, long occurrence, long mode)
{
    Lock lock(m_lock);
    CPSDOM* found = vEncoders.FindItem(name, occurrence, mode);
    // Mode 1 searches by display name, which cannot serve as the class name of a new object.
    if (found || mode == 1 || !name)
        return found;
    HRESULT hr = S_OK;
    return AppendNew(vEncoders, name, hr);
}

HRESULT CBECmEncoderList::SelectItem(LPCSTR name, long occurrence, long mode)
{
    Lock lock(m_lock);
    return SelectOrCreate(name, occurrence, mode);
}

HRESULT CBECmEncoderList::SelectOrCreate(LPCSTR name, long occurrence, long mode)
{
    // Only S_OK counts as found; any other result, even another success code, goes on to create an
    // object.
    if (vEncoders.SelectItem(name, occurrence, mode) == S_OK)
        return S_OK;
    HRESULT hr = S_OK;
    if (!AppendNew(vEncoders, name, hr))
        return hr;
    // The new object is the last item: with three codecs before the call it gets index 3, the
    // count of 4 less 1.
    vEncoders.SetChoice(vEncoders.GetCount() - 1);
    return S_OK;
}

HRESULT CBECmEncoderList::RemoveAll()
{
    Lock lock(m_lock);
    return vEncoders.RemoveAll();
}

HRESULT CBECmEncoderList::RemoveAt(long index)
{
    Lock lock(m_lock);
    return vEncoders.RemoveAt(index);
}

void CBECmEncoderList::CopyListFrom(CBECmEncoderList& other)
{
    bDirectStream = other.bDirectStream;
    vEncoders.CopyItemsFrom(other.vEncoders);
}
