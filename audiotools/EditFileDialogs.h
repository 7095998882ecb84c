// The editor page's file dialogs: the system's open and save dialogs.
#pragma once

#include "EditDocument.h"

class CEditFileDialogs : public IEditFileDialogs
{
public:
    explicit CEditFileDialogs(CWnd* pParent) : m_pParent(pParent) {}

    // Must exist, no read-only box.
    bool ChooseOpenPath(const CString& filter, const CString& startName, CString& path) override;
    // The folder must exist; an existing file is only overwritten when the user agrees.
    bool ChooseSavePath(const CString& filter, const CString& startName, CString& path, int& filterIndex) override;

private:
    CWnd* m_pParent;
};
