// The snapshot picture: a packed device-independent bitmap (its header
// followed by the pixels) stretched into a 160 x 120 image file.
#pragma once

#include <afx.h>

constexpr int DSG_SNAPSHOT_WIDTH = 160;
constexpr int DSG_SNAPSHOT_HEIGHT = 120;

// Saves the picture through the image encoder whose file extensions hold the
// path's extension; a YUV picture (as Wine's renderers give) is turned into RGB first. E_INVALIDARG for a buffer that does not hold the picture
// its header describes, E_FAIL when the screen, a bitmap or the stretching
// fails or no encoder takes the extension; the save's failure otherwise.
HRESULT DSGSaveSnapshotImage(const BYTE* dib, size_t size, LPCSTR path);
