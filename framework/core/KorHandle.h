// The framework's owners of Windows handles and C runtime files: each closes
// or frees what it holds when it goes and can be moved but not copied.
#pragma once

#include <afx.h>
#include <wininet.h>

#include "UniqueHandle.h"

// Kernel objects: events, mutexes, threads, processes, files, mappings.
using KorHandle = UniqueKernelHandle;

// Icons that were extracted, loaded without LR_SHARED or created.
using KorIcon = UniqueHandle<HICON, &::DestroyIcon>;

// Registry keys that were opened or created.
using KorRegKey = UniqueHandle<HKEY, &::RegCloseKey>;

// WinINet sessions, connections and requests.
using KorInternetHandle = UniqueHandle<HINTERNET, &::InternetCloseHandle>;

// The screen's device context, from GetDC(nullptr).
inline void ReleaseScreenDc(HDC dc)
{
    ::ReleaseDC(nullptr, dc);
}
using KorScreenDc = UniqueHandle<HDC, &ReleaseScreenDc>;

// Device contexts that were created, such as memory device contexts.
using KorCreatedDc = UniqueHandle<HDC, &::DeleteDC>;

// Bitmaps that were created; not selected into a device context when they go.
using KorBitmap = UniqueHandle<HBITMAP, &::DeleteObject>;

// Wide texts that COM handed over in memory of CoTaskMemAlloc.
using KorCoTaskString = UniqueHandle<LPWSTR, &::CoTaskMemFree>;

// Global memory blocks, such as those of the clipboard and of drag and drop.
using KorGlobalMemory = UniqueHandle<HGLOBAL, &::GlobalFree>;

// Files of the C runtime.
using KorStdFile = UniqueStdFile;
