/*
 * Reads data from an IDataObject such as a clipboard or drop source. Attach stores the pointer
 * along with whether this object has to release it, and the queries then go through that pointer.
 * GetGlobalData always returns memory that the caller owns.
 */
#include "afxole.h"

namespace {

// A given FORMATETC replaces cfFormat entirely. Otherwise the request is for the whole content
// (index -1) in global memory.
FORMATETC GlobalFormat(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (lpFormatEtc != nullptr)
        return *lpFormatEtc;
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

}  // namespace

// Takes the pointer without AddRef; with bAutoRelease the caller's reference passes to this
// object. The previous one is let go first.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

// Hands the pointer back without releasing it, even when bAutoRelease was set.
LPDATAOBJECT COleDataObject::Detach()
{
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release()
{
    if (m_lpDataObject != nullptr && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC formatEtc = GlobalFormat(cfFormat, lpFormatEtc);
    // Compared with S_OK, because S_FALSE would pass a SUCCEEDED test.
    return m_lpDataObject->QueryGetData(&formatEtc) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return nullptr;
    FORMATETC formatEtc = GlobalFormat(cfFormat, lpFormatEtc);
    // Overrides the medium of a caller's FORMATETC, since just a global handle can be returned.
    formatEtc.tymed = TYMED_HGLOBAL;
    STGMEDIUM stgMedium = {};
    if (FAILED(m_lpDataObject->GetData(&formatEtc, &stgMedium)))
        return nullptr;
    if (stgMedium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&stgMedium);
        return nullptr;
    }
    // Memory that the source still owns is copied, so the caller always frees.
    if (stgMedium.pUnkForRelease == nullptr)
        return stgMedium.hGlobal;
    // The copy has to be made before the release, which gives the source its memory back. A failed
    // copy returns null.
    HGLOBAL hCopy = static_cast<HGLOBAL>(OleDuplicateData(stgMedium.hGlobal, formatEtc.cfFormat, GMEM_MOVEABLE));
    ReleaseStgMedium(&stgMedium);
    return hCopy;
}
