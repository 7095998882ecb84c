// The output path of a writer whose container decides the extension.
#pragma once

#include <windows.h>

#include <string>

// The path with its extension replaced by extension (with its dot); a
// result longer than 259 characters gives STRSAFE_E_INSUFFICIENT_BUFFER.
HRESULT BEReplaceExtension(const std::string& path, const std::string& extension, std::string* result);
