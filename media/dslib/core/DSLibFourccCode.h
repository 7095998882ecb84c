// A FOURCC from its four characters, in memory order.
#pragma once

#include <windows.h>

constexpr DWORD DSLibFourcc(const char (&text)[5])
{
    return static_cast<DWORD>(static_cast<BYTE>(text[0])) | (static_cast<DWORD>(static_cast<BYTE>(text[1])) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(text[2])) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(text[3])) << 24);
}

// The media subtype {first-0000-0010-8000-00AA00389B71} of a FOURCC or wave format tag.
constexpr GUID DSLibFourccSubtype(DWORD first)
{
    return {first, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
