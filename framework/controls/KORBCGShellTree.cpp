/*
 * Fills one level of the folder tree, passing on or dropping each child of the parent folder.
 */
#include "KORBCGShellTree.h"

IMPLEMENT_DYNAMIC(CKORBCGShellTree, CBCGShellTree)

HRESULT CKORBCGShellTree::EnumObjects(HTREEITEM hParentItem, LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent)
{
    const bool bFileSystemOnly = (m_dwFlags & SHCONTF_STORAGE) != 0;
    return BCGForEachChild(pParentFolder, m_dwFlags, [&](LPITEMIDLIST pidl) {
        // The mask is both question and answer of GetAttributesOf, so it is set afresh for each
        // child.
        SFGAOF attributes = SFGAO_FILESYSANCESTOR;
        LPCITEMIDLIST pidlChild = pidl;
        if (bFileSystemOnly && (FAILED(pParentFolder->GetAttributesOf(1, &pidlChild, &attributes)) ||
                                (attributes & SFGAO_FILESYSANCESTOR) == 0)) {
            // A dropped child never reaches InsertShellItem, so its id list is freed here.
            ILFree(pidl);
            return;
        }
        InsertShellItem(hParentItem, pParentFolder, pidlParent, pidl, TVI_SORT);
    });
}
