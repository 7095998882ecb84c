#include "ToolBarResource.h"

namespace {

// MFC's resource type of toolbars.
LPCSTR const kToolBarType = MAKEINTRESOURCEA(241);

// A header whose last three units are image width, image height and count,
// then the commands.
template <typename Unit>
bool ReadItems(const void* pData, size_t nBytes, size_t nHeaderUnits, ToolBarResource& resource)
{
    const auto* pUnits = static_cast<const Unit*>(pData);
    const size_t nUnits = nBytes / sizeof(Unit);
    if (nUnits < nHeaderUnits)
        return false;
    const Unit* pHeader = pUnits + nHeaderUnits - 3;
    const size_t nItems = pHeader[2];
    if (nUnits != nHeaderUnits + nItems)
        return false;
    resource.sizeImage = {static_cast<LONG>(pHeader[0]), static_cast<LONG>(pHeader[1])};
    resource.items.assign(pUnits + nHeaderUnits, pUnits + nHeaderUnits + nItems);
    return true;
}

}  // namespace

bool ReadToolBarResource(UINT uiResID, ToolBarResource& resource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hInfo = ::FindResourceA(hInst, MAKEINTRESOURCEA(uiResID), kToolBarType);
    HGLOBAL hData = hInfo != nullptr ? ::LoadResource(hInst, hInfo) : nullptr;
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData == nullptr)
        return false;
    const size_t nBytes = ::SizeofResource(hInst, hInfo);
    // The resource compiler's WORDs after a version, or windres's DWORDs without one.
    if (nBytes >= sizeof(WORD) && *static_cast<const WORD*>(pData) == 1 && ReadItems<WORD>(pData, nBytes, 4, resource))
        return true;
    return ReadItems<DWORD>(pData, nBytes, 3, resource);
}
