// What the shell list and tree share: their entries' records, the folder of
// an entry, and the system's small icons.
#pragma once

#include "BCGShellManager.h"

// A new record of a folder's child: pidlRel is taken over, the folder gets a
// reference (none for the desktop's own record, whose folder is null).
LPBCGCBITEMINFO BCGCreateItemInfo(LPSHELLFOLDER pParentFolder, LPCITEMIDLIST pidlParent, LPITEMIDLIST pidlRel);
void BCGFreeItemInfo(LPBCGCBITEMINFO pItem);

// The shell folder of an item: the desktop for the desktop's record, else
// its folder's child bound as a folder. The caller releases it.
HRESULT BCGBindToItemFolder(const BCGCBITEMINFO& item, LPSHELLFOLDER& pFolder);

// The system's image list of small icons, which the shell's icon indexes name.
HIMAGELIST BCGGetSystemSmallIcons();
