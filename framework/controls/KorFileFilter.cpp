#include "KorFileFilter.h"

#include <shlwapi.h>

#include <algorithm>

namespace {
// The text from the last dot of the name on, lower-cased; empty without one.
CString LowerExtension(const CString& name)
{
    const int nSlash = name.ReverseFind('\\');
    const int nDot = name.ReverseFind('.');
    if (nDot < 0 || nDot < nSlash)
        return CString();
    CString extension = name.Mid(nDot);
    extension.MakeLower();
    return extension;
}
}  // namespace

std::vector<CString> KorFilterExtensions(LPCSTR filter)
{
    std::vector<CString> extensions;
    CString patterns(filter);
    patterns.MakeLower();
    int nPos = 0;
    for (CString pattern = patterns.Tokenize(";", nPos); nPos >= 0; pattern = patterns.Tokenize(";", nPos)) {
        pattern.Trim();
        if (pattern == "*")
            pattern = "*.*";
        pattern.TrimLeft('*');
        // ".avi.mpg" names two extensions, "*.mp3" one.
        int nDot = 0;
        for (CString part = pattern.Tokenize(".", nDot); nDot >= 0; part = pattern.Tokenize(".", nDot)) {
            const CString extension = "." + part;
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                extensions.push_back(extension);
        }
    }
    return extensions;
}

bool KorFileFilterAccepts(LPCSTR filter, LPCSTR fileName)
{
    if (CString(filter).Trim().IsEmpty())
        return true;
    const CString extension = LowerExtension(fileName);
    const std::vector<CString> extensions = KorFilterExtensions(filter);
    return std::any_of(extensions.begin(), extensions.end(), [&](const CString& wanted) {
        return wanted == ".*" || (!extension.IsEmpty() && wanted == extension);
    });
}

bool KorPathPassesFilter(LPCSTR filter, LPCSTR path)
{
    return KorFileFilterAccepts(filter, path) || PathIsDirectoryA(path);
}
