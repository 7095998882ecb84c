// "Add Station": the address of one station, typed by the user.
#pragma once

#include <KORResizeableDialog.h>
#include <KORSkinButton.h>

class CAddStationDlg : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CAddStationDlg)
public:
    enum { IDD = 143 };
    explicit CAddStationDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Draws nothing: the dialog has no heading band.
    bool OnDrawBackgroundTop(Gdiplus::Graphics& graphics, const Gdiplus::Rect& rect) override;

    CString m_strUrl = "http://";
    // The hidden "Try to get station information" box.
    BOOL m_bGetInfo = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CKORSkinButton m_OK;
    CKORSkinButton m_Cancel;
};
