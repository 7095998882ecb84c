// The file chooser's shell list: the files of a folder whose extension is
// in the filter, with name, size, type and modification columns. Paths that
// the program's code page cannot hold are shown in their short form.
#pragma once

#include <BCGShellList.h>

class CKorBCGShellList : public CBCGShellList
{
    DECLARE_DYNAMIC(CKorBCGShellList)
public:
    // The filter as for KorFileFilterAccepts (lower-cased here); empty shows every item.
    explicit CKorBCGShellList(LPCSTR lpszFilter);

protected:
    void OnSetColumns() override;
    CString OnGetItemText(int iItem, int iColumn, LPBCGCBITEMINFO pItem) override;
    // The items that pass the filter; an item without a name is left out.
    HRESULT EnumObjects(LPSHELLFOLDER pParentFolder, LPITEMIDLIST pidlParent) override;

private:
    CString m_strFilter;
};
