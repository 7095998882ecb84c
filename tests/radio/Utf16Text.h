// Text as a text editor saves it in "Unicode": UTF-16 little-endian with its signature.
#pragma once

#include <string>

// text holds ASCII characters only.
inline std::string Utf16LittleEndian(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}
