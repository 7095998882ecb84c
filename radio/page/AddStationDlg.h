// "Add Station": the address of one station, typed by the user.
#pragma once

#include "RadioDialog.h"

class CAddStationDlg : public CRadioDialog
{
    DECLARE_DYNAMIC(CAddStationDlg)
public:
    enum { IDD = 143 };
    explicit CAddStationDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CString m_strUrl = "http://";
    // The hidden "Try to get station information" box.
    BOOL m_bGetInfo = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
