// The shell's file-list block (CF_HDROP, the DROPFILES layout) as the
// program writes and reads it. It writes wide names, so that every reader
// gets names outside the ANSI code page right.
#pragma once

#include <afx.h>

// A moveable, shareable, zeroed global block: the header (names at offset
// 20, drop point 0,0, not in the non-client area, wide), then each path
// converted from the ANSI code page with its NUL, then one more NUL. The
// caller owns it; null when it cannot be allocated.
HGLOBAL KorBuildFileListBlock(const CStringArray& paths);
// The names of a file-list block (wide or ANSI) in the ANSI code page; a
// name that the code page cannot hold comes as its short (8.3) path, which
// opens the same file. FALSE, with no names, when a name has neither form
// or the block is too small for its header.
BOOL KorReadFileListBlock(HGLOBAL hBlock, CStringArray& names);
