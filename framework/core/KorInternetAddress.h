// The parts of an address that an HTTP request is made of.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <string>

struct KorInternetAddress
{
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    std::string host;
    INTERNET_PORT port = 0;
    // The path with its query, "/" when the address has none.
    std::string object;
};

// Splits an address; false when it is none.
bool KorSplitInternetAddress(LPCSTR url, KorInternetAddress& address);
