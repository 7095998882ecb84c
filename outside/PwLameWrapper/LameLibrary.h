// "lame_enc.dll", loaded by its full path only: from the system folder, where
// the program installs it, else from the folder of this module. The search
// path is never used.
#pragma once

#include <BladeMP3EncDLL.h>

class CLameLibrary
{
public:
    CLameLibrary() = default;
    ~CLameLibrary();
    CLameLibrary(const CLameLibrary&) = delete;
    CLameLibrary& operator=(const CLameLibrary&) = delete;

    // S_OK once loaded with all the functions the encoder uses; the failure
    // (the module not found) otherwise.
    HRESULT Load();

    BEINITSTREAM initStream = nullptr;
    BEENCODECHUNK encodeChunk = nullptr;
    BEDEINITSTREAM deinitStream = nullptr;
    BECLOSESTREAM closeStream = nullptr;
    BEWRITEINFOTAG writeInfoTag = nullptr;

private:
    HRESULT LoadFrom(const wchar_t* folder);

    HMODULE m_module = nullptr;
};
