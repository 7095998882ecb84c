// The "Station Properties" dialog (template 144): a station's name and
// address, how its recordings are split into files, where titles start and
// which titles are ignored. OK writes the entry (and its running state);
// Cancel changes nothing.
#pragma once

#include "RadioDialog.h"

#include <KORDriveSizesCombo.h>
#include <afxdtctl.h>

class StationEntry;

class CStationPropertyDlg : public CRadioDialog
{
    DECLARE_DYNAMIC(CStationPropertyDlg)
public:
    CStationPropertyDlg(CWnd* pParent, StationEntry& entry);
    ~CStationPropertyDlg() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The splitting buttons exchange the data, so the enabling follows them.
    afx_msg void OnSplitModeClicked();

    DECLARE_MESSAGE_MAP()

private:
    void EnableControls(CDataExchange* pDX);

    StationEntry& m_Entry;
    CString m_strURL;
    CString m_strName;
    CKORLabel m_StationHeading;
    CKORLabel m_SplitHeading;
    CKORDriveSizesCombo m_SizesCombo;
    CComboBox m_BeforeAfter;
    CDateTimeCtrl m_TimePicker;
    UINT m_nOffset;
    int m_nOverlap;
    CString m_strIgnoreList;
    int m_nSplitMode;
    LONG m_nSplitValue;
    LONGLONG m_nSplitSizeKB = 0;
    COleDateTime m_SplitTime;
};
