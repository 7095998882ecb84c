/*
 * Starts and stops GDI+ through one global object and loads resource pictures into a bitmap object
 * that owns them. Load drops the old picture, fetches the new one and leaves the verdict to
 * TakeStatus, which releases whatever did not decode. A picture and its stream are thus held or
 * dropped together.
 */
#include "KorGdiPlus.h"

// GDI+ runs before the application object is built and after it is gone.
__attribute__((init_priority(200))) InitGdiPlus g_InitGdiPlus;

InitGdiPlus::InitGdiPlus()
{
    Gdiplus::GdiplusStartupInput input;
    // A token of 0 records the failed start, and the destructor then skips the shutdown.
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok)
        m_token = 0;
}

InitGdiPlus::~InitGdiPlus()
{
    if (m_token != 0)
        Gdiplus::GdiplusShutdown(m_token);
}

namespace Gdiplus {

ResBitmap::ResBitmap(HMODULE hModule, UINT nID, LPCSTR lpType)
{
    if (hModule != nullptr && nID != 0)
        Load(nID, lpType, hModule);
}

ResBitmap::~ResBitmap()
{
    Release();
}

void ResBitmap::Release()
{
    // The bitmap goes before the stream, because GDI+ may still read from the stream while the
    // bitmap exists.
    delete m_pBitmap;
    m_pBitmap = nullptr;
    if (m_pStream != nullptr) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
}

bool ResBitmap::Load(UINT nID, LPCSTR lpType, HMODULE hModule)
{
    if (hModule == nullptr)
        hModule = AfxGetResourceHandle();
    if (nID == 0)
        return false;
    Release();
    if (IS_INTRESOURCE(lpType) && lpType == RT_BITMAP) {
        m_pBitmap = Bitmap::FromResource(hModule, reinterpret_cast<const WCHAR*>(MAKEINTRESOURCEW(nID)));
        return TakeStatus();
    }
    HRSRC hResource = ::FindResourceA(hModule, MAKEINTRESOURCEA(nID), lpType);
    DWORD size = hResource != nullptr ? ::SizeofResource(hModule, hResource) : 0;
    const void* data = size != 0 ? ::LockResource(::LoadResource(hModule, hResource)) : nullptr;
    if (data == nullptr) {
        m_status = InvalidParameter;
        return false;
    }
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (hMemory == nullptr) {
        m_status = OutOfMemory;
        return false;
    }
    void* copy = ::GlobalLock(hMemory);
    if (copy == nullptr) {
        ::GlobalFree(hMemory);
        m_status = GenericError;
        return false;
    }
    memcpy(copy, data, size);
    ::GlobalUnlock(hMemory);
    // TRUE hands the memory block to the stream, which frees it with its last reference; only the
    // failure path below frees it by hand.
    if (FAILED(::CreateStreamOnHGlobal(hMemory, TRUE, &m_pStream))) {
        ::GlobalFree(hMemory);
        m_status = GenericError;
        return false;
    }
    m_pBitmap = Bitmap::FromStream(m_pStream);
    return TakeStatus();
}

bool ResBitmap::TakeStatus()
{
    // The status is copied first, since Release deletes the bitmap it comes from.
    m_status = m_pBitmap != nullptr ? m_pBitmap->GetLastStatus() : OutOfMemory;
    if (m_status != Ok)
        Release();
    return m_status == Ok;
}

}  // namespace Gdiplus
