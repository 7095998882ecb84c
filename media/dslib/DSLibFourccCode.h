// A FOURCC from its four characters, in memory order.
#pragma once

#include <windows.h>

constexpr DWORD DSLibFourcc(const char (&text)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) | (static_cast<DWORD>(static_cast<BYTE>(text[1])) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(text[2])) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(text[3])) << 24);
}
