// Shell links.
#pragma once

#include <afx.h>

// The target of a shell link; the path unchanged when it is not a link, empty for an empty or missing path.
CString KorResolveShortcut(LPCSTR path);
