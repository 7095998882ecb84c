// The "Station Properties" dialog (template 144): a station's name and
// address, how its recordings are split into files, where titles start and
// which titles are ignored. OK writes the entry (and its running state).
#pragma once

#include <KORResizeableDialog.h>

class StationEntry;

class CStationPropertyDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CStationPropertyDlg)
public:
    CStationPropertyDlg(CWnd* pParent, StationEntry& entry);
    ~CStationPropertyDlg() override;

private:
    StationEntry& m_Entry;
};
