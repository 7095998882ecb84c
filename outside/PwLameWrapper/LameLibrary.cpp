/*
 * Finds the encoder DLL, loads it and looks up the functions the wrapper calls. Load tries two
 * folders in turn through LoadFrom and does nothing more once a module is held. The function
 * pointers may be used only after Load has returned S_OK, and they are good for as long as the
 * object lives, since its destructor frees the module.
 */
#include "LameLibrary.h"

#include <string>

namespace {

const wchar_t kLibrary[] = L"lame_enc.dll";

// The folder of this module, with its closing backslash.
std::wstring ModuleFolder()
{
    // Looks up the module by the address of this very function, which gives the DLL or program
    // this code is linked into and not the host process's executable. The reference count is left
    // alone, so there is nothing to free.
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModuleFolder), &self))
        return std::wstring();
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short; the empty result makes Load skip this
    // folder.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring folder(path, length);
    // Keeps the last separator, as LoadFrom appends the file name directly.
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

template <class F>
bool Resolve(HMODULE module, const char* name, F& function)
{
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

}  // namespace

CLameLibrary::~CLameLibrary()
{
    if (m_module)
        FreeLibrary(m_module);
}

HRESULT CLameLibrary::Load()
{
    if (m_module)
        return S_OK;
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    std::wstring systemFolder = length > 0 && length < MAX_PATH ? std::wstring(system, length) + L"\\" : L"";
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    // An empty folder is skipped, because the bare file name would otherwise be resolved against
    // the current directory. On failure hr holds the result of the last folder tried.
    for (const std::wstring& folder : {systemFolder, ModuleFolder()}) {
        if (!folder.empty() && SUCCEEDED(hr = LoadFrom(folder.c_str())))
            return S_OK;
    }
    return hr;
}

HRESULT CLameLibrary::LoadFrom(const wchar_t* folder)
{
    const std::wstring path = std::wstring(folder) + kLibrary;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    // With a full path this flag makes Windows look for the DLL's own dependencies in the DLL's
    // folder instead of the program's.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return HRESULT_FROM_WIN32(GetLastError());
    if (!Resolve(module, "beInitStream", initStream) || !Resolve(module, "beEncodeChunk", encodeChunk) ||
        !Resolve(module, "beDeinitStream", deinitStream) || !Resolve(module, "beCloseStream", closeStream) ||
        !Resolve(module, "beWriteInfoTag", writeInfoTag)) {
        FreeLibrary(module);
        return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    }
    // Set last, so that a held module means that all five functions were found; a DLL lacking one
    // is unloaded and Load can try again.
    m_module = module;
    return S_OK;
}
