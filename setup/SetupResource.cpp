/*
 * Reads setup's resources of type SETUP_RESOURCE_TYPE, either as UTF-16 text converted to the ANSI
 * code page or as raw bytes. Both readers go through FindBytes, which reports a missing resource
 * by false and an unloadable one by null data; the text reader takes the latter as empty, the byte
 * reader as an error.
 */
#include "SetupResource.h"

#include "DebugOut.h"
#include "SetupIds.h"

#include <new>

namespace {

// The resource's bytes, or false when there is no such resource. A resource
// that cannot be loaded or locked gives no bytes.
bool FindBytes(HMODULE module, const char* name, const void*& data, DWORD& size)
{
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(SETUP_RESOURCE_TYPE));
    if (!found)
        return false;
    data = nullptr;
    size = 0;
    if (HGLOBAL loaded = LoadResource(module, found)) {
        data = LockResource(loaded);
        if (data)
            size = SizeofResource(module, found);
    }
    return true;
}

}  // namespace

DWORD ReadSetupResource(HMODULE module, const char* name, std::string& value)
{
    value.clear();
    const void* data = nullptr;
    DWORD size = 0;
    if (!FindBytes(module, name, data, size))
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    // With null data size is 0, so length is 0 and text is never read.
    const wchar_t* text = static_cast<const wchar_t*>(data);
    int length = static_cast<int>(size / sizeof(wchar_t));
    // Drops every zero at the end: 10 bytes holding "1033" and a zero give length 5, then 4.
    while (length > 0 && text[length - 1] == L'\0')
        --length;
    // The debug line stands inside too, since joining its strings allocates.
    try {
        if (length > 0) {
            int needed = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
            if (needed <= 0)
                return ERROR_FUNCTION_FAILED;
            value.resize(static_cast<size_t>(needed));
            if (WideCharToMultiByte(CP_ACP, 0, text, length, &value[0], needed, nullptr, nullptr) != needed) {
                value.clear();
                return ERROR_FUNCTION_FAILED;
            }
        }
        DebugAlways(std::string("[Resource] ") + name + " = '" + value + "'\n");
    } catch (const std::bad_alloc&) {
        value.clear();
        return ERROR_OUTOFMEMORY;
    }
    return 0;
}

DWORD ReadSetupResourceBytes(HMODULE module, const char* name, std::string& bytes)
{
    const void* data = nullptr;
    DWORD size = 0;
    if (!FindBytes(module, name, data, size))
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    if (!data)
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    // On the error returns above bytes keeps its old content.
    bytes.assign(static_cast<const char*>(data), size);
    return 0;
}
