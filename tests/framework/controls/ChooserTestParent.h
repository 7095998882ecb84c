// A parent of the drive and size choosers that handles the selection
// changes of its chooser (control id CHOOSER_ID) in its message map, as a
// page does, and records the size changes that a size chooser reports.
#pragma once

#include "TestParent.h"

#include <vector>

const UINT CHOOSER_ID = 0x03F2;

class CChooserTestParent : public CTestParent
{
public:
    int selectionChanges = 0;
    std::vector<WPARAM> sizeChanges;

protected:
    afx_msg void OnSelChange() { ++selectionChanges; }
    afx_msg LRESULT OnSizeChanged(WPARAM wParam, LPARAM)
    {
        sizeChanges.push_back(wParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// The text of the combo's entry.
inline CString EntryText(const CComboBox& combo, int index)
{
    CString text;
    combo.GetLBText(index, text);
    return text;
}
