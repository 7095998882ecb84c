/*
 * Picks the keys that the view withholds from the browser, and copies an option key path into COM
 * task memory.
 */
#include "KorHtmlHost.h"

#include <objbase.h>

#include <cstring>

bool KorHtmlSwallowsKey(UINT message, UINT key, bool ctrlDown, bool altDown)
{
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return false;
    if (key == VK_ESCAPE || key == VK_F5 || key == VK_F11)
        return true;
    if (altDown && (key == VK_HOME || key == VK_LEFT || key == VK_RIGHT))
        return true;
    // The range test comes before strchr, which would also find a key of 0, as the string's
    // terminator.
    return ctrlDown && key >= 'A' && key <= 'Z' && std::strchr("ACEFHINOPSVX", static_cast<int>(key)) != nullptr;
}

HRESULT KorHtmlCopyOptionKeyPath(LPCSTR key, LPOLESTR* pchKey)
{
    if (*key == '\0')
        return S_FALSE;
    if (pchKey == nullptr)
        return E_INVALIDARG;
    // With -1 the count includes the terminator, so the copy ends in one; the receiver frees it
    // with CoTaskMemFree.
    int n = ::MultiByteToWideChar(CP_ACP, 0, key, -1, nullptr, 0);
    *pchKey = static_cast<LPOLESTR>(::CoTaskMemAlloc(static_cast<size_t>(n) * sizeof(WCHAR)));
    if (*pchKey == nullptr)
        return E_OUTOFMEMORY;
    ::MultiByteToWideChar(CP_ACP, 0, key, -1, *pchKey, n);
    return S_OK;
}
