#include "StationPropertyDlg.h"

IMPLEMENT_DYNAMIC(CStationPropertyDlg, CKORResizeableDialog)

CStationPropertyDlg::CStationPropertyDlg(CWnd* pParent, StationEntry& entry)
    : CKORResizeableDialog(144, pParent), m_Entry(entry)
{
}

CStationPropertyDlg::~CStationPropertyDlg() = default;
