#pragma once
// A narrow text (a path, a name) in the system's code page as a wide string.
#include <afx.h>

#include <string>

namespace testsupport {

inline std::wstring Wide(const CString& text)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), wide.data(), size);
    return wide;
}

}  // namespace testsupport
