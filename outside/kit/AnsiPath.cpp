/*
 * Converts a wide path to the ANSI code page in two passes, one to measure and detect replaced
 * characters, one to write.
 */
#include "AnsiPath.h"

#include <windows.h>

bool AnsiPathOf(const std::wstring& path, std::string& ansi)
{
    ansi.clear();
    if (path.empty())
        return true;
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0, nullptr,
                                         &lossy);
    if (size <= 0 || lossy)
        return false;
    // The explicit length leaves no terminator in size.
    ansi.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), ansi.data(), size, nullptr, nullptr);
    return true;
}
