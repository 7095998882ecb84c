// The extension filter of the file chooser: patterns separated by ";" such
// as "*.mp3;*.wav", or a page's kinds one after the other such as
// ".avi.mpg.mpeg", or both; a file's whole extension must be one of them.
#pragma once

#include <afx.h>

#include <vector>

// The filter's extensions, lower-cased with their point, each once in the
// order given; "*" and "*.*" give ".*", which stands for every file.
std::vector<CString> KorFilterExtensions(LPCSTR filter);
// Whether a file passes: an empty filter passes everything; otherwise the
// file's extension (any case) must equal one of the filter's extensions, or
// the filter holds "*" or "*.*". A file without an extension passes no other filter.
bool KorFileFilterAccepts(LPCSTR filter, LPCSTR fileName);
// The same for a path on disk, where a folder always passes.
bool KorPathPassesFilter(LPCSTR filter, LPCSTR path);
