// The extension filter of the file chooser: a list of patterns such as
// "*.mp3;*.wav", or extensions one after the other such as ".wav.mp3" (as
// the pages give them), which a file's extension must equal.
#pragma once

#include <afx.h>

// Whether a file passes: an empty filter passes everything; otherwise the
// file's extension (any case) must equal one of the filter's extensions, or a
// pattern is "*" or "*.*". A file without an extension passes no other pattern.
bool KorFileFilterAccepts(LPCSTR filter, LPCSTR fileName);
// The same for a path on disk, where a folder always passes.
bool KorPathPassesFilter(LPCSTR filter, LPCSTR path);
