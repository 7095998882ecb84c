// Unpacking of gzip files (downloaded playlists).
#pragma once

#include <afx.h>

enum : int {
    KOR_GZIP_OK = 0,
    KOR_GZIP_CANNOT_OPEN = 512,   // the source cannot be opened or the destination created
    KOR_GZIP_READ_FAILED = 2048,  // failed part-way; the destination keeps what was written
};

// The most that one unpacking writes: far more than any playlist needs.
const ULONGLONG KOR_GZIP_MAX_OUTPUT = 4 * 1024 * 1024;

// Writes the decompressed content of the source to the destination. A source
// that is not gzip data is copied unchanged. Corrupt or cut-off gzip data,
// bytes after the last gzip member and content beyond KOR_GZIP_MAX_OUTPUT
// give KOR_GZIP_READ_FAILED. The source is opened first, so a missing source
// leaves an existing destination untouched.
int KorDecompressGzipFile(LPCSTR lpszSource, LPCSTR lpszDestination);
