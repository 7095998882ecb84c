// The file chooser's folder tree: with the flag SHCONTF_STORAGE only the
// folders that lead to file-system folders, each level sorted by name.
#pragma once

#include <BCGShellTree.h>

class CKORBCGShellTree : public CBCGShellTree
{
    DECLARE_DYNAMIC(CKORBCGShellTree)

protected:
    HRESULT EnumObjects(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent) override;
};
