/*
 * Decides whether a name passes an extension filter by comparing its lower-cased last extension
 * with those in each pattern; the path variant also lets directories through.
 */
#include "KorFileFilter.h"

#include <shlwapi.h>

namespace {
// The text from the last dot of the name on, lower-cased; empty without one.
CString LowerExtension(const CString& name)
{
    const int nSlash = name.ReverseFind('\\');
    const int nDot = name.ReverseFind('.');
    // A dot before the last backslash belongs to a folder: "C:\a.b\file" has no extension.
    if (nDot < 0 || nDot < nSlash)
        return CString();
    CString extension = name.Mid(nDot);
    extension.MakeLower();
    return extension;
}
}  // namespace

bool KorFileFilterAccepts(LPCSTR filter, LPCSTR fileName)
{
    CString patterns(filter);
    patterns.Trim();
    patterns.MakeLower();
    if (patterns.IsEmpty())
        return true;
    const CString extension = LowerExtension(fileName);
    int nPos = 0;
    // Tokenize sets the position to -1 when no token is left, which ends both loops.
    for (CString pattern = patterns.Tokenize(";", nPos); nPos >= 0; pattern = patterns.Tokenize(";", nPos)) {
        pattern.Trim();
        if (pattern == "*")
            return true;
        // "*.mp3", or extensions one after the other: ".wav.mp3".
        pattern.TrimLeft('*');
        int nDot = 0;
        // ".wav.mp3" splits into "wav" and "mp3"; "*.*" is ".*" after the trim, and its one token
        // "*" accepts every name.
        for (CString wanted = pattern.Tokenize(".", nDot); nDot >= 0; wanted = pattern.Tokenize(".", nDot)) {
            if (wanted == "*")
                return true;
            if (!extension.IsEmpty() && "." + wanted == extension)
                return true;
        }
    }
    return false;
}

bool KorPathPassesFilter(LPCSTR filter, LPCSTR path)
{
    return KorFileFilterAccepts(filter, path) || PathIsDirectoryA(path);
}
