// A file whose name the ANSI code page cannot hold, removed when the object goes.
#pragma once

#include "support/TempFolder.h"

#include <string>

namespace testsupport {

class ForeignFile
{
public:
    ForeignFile(const TempFolder& folder, LPCWSTR name);
    ~ForeignFile();
    ForeignFile(const ForeignFile&) = delete;
    ForeignFile& operator=(const ForeignFile&) = delete;

    // Its short (8.3) name in the code page; empty when it has none.
    CString ShortName() const;

    std::wstring path;
    bool made = false;  // created, and its name does not fit the code page
};

}  // namespace testsupport
