/*
 * Cracks a URL with WinINet and joins path and query into the object name that an HTTP request
 * asks for.
 */
#include "KorInternetAddress.h"

bool KorSplitInternetAddress(LPCSTR url, KorInternetAddress& address)
{
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    std::string path(INTERNET_MAX_URL_LENGTH, '\0');
    std::string extra(INTERNET_MAX_URL_LENGTH, '\0');
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = &path[0];
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = &extra[0];
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    // A failure leaves the caller's address untouched.
    if (url == nullptr || !InternetCrackUrlA(url, 0, 0, &parts))
        return false;
    address.scheme = parts.nScheme;
    address.host = host;
    address.port = parts.nPort;
    // Reading through the pointers stops at the terminators and drops the buffers' spare length:
    // "/a" and "?b=1" give "/a?b=1".
    address.object = std::string(parts.lpszUrlPath) + parts.lpszExtraInfo;
    if (address.object.empty())
        address.object = "/";
    return true;
}
