// Download addresses and downloads into the URL cache.
#pragma once

#include <windows.h>

#include <string>

class SetupProgressUi;

// base + "/" (unless base ends in one) + name, canonicalised. 0, or the
// failure's code (the uncanonicalised text stays in url for the message).
DWORD BuildDownloadUrl(LPCSTR base, LPCSTR name, std::string& url);

enum class DownloadResult { Done, Cancelled, Failed };

// URLDownloadToCacheFileA with the progress window's callback; cacheFile
// gets the cache file's path.
DownloadResult DownloadToCache(SetupProgressUi& progress, const std::string& url, std::string& cacheFile);

// Drops the download of url from the URL cache.
void RemoveFromUrlCache(const std::string& url);
