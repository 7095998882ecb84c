/*
 * Makes a test executable by copying a program and writing all edits to the copy in one resource
 * update session, so that they land together or not at all.
 */
#include "SetupImage.h"

namespace setuptest {

std::string Utf16(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

ResourceEdit Text(const std::string& name, const std::wstring& value)
{
    return {name, Utf16(value)};
}

ResourceEdit Bytes(const std::string& name, const std::string& bytes)
{
    return {name, bytes};
}

bool MakeSetupCopy(const std::string& source, const std::string& target, const std::vector<ResourceEdit>& edits)
{
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        return false;
    HANDLE update = BeginUpdateResourceA(target.c_str(), FALSE);
    if (!update)
        return false;
    bool ok = true;
    for (const ResourceEdit& edit : edits)
        ok = ok &&
             UpdateResourceA(update, MAKEINTRESOURCEA(40), edit.name.c_str(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                             const_cast<char*>(edit.bytes.data()), static_cast<DWORD>(edit.bytes.size()));
    // A true first argument after the handle discards the session. One failed edit clears ok,
    // skips the later ones and leaves an unedited copy on disk.
    return EndUpdateResourceA(update, !ok) && ok;
}

}  // namespace setuptest
