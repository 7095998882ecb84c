// The update check: a small dialog that downloads the update list, looks up
// this program's entry and offers the download page of a newer version.
#pragma once

#include "UpdateDownload.h"

#include <KORResizeableDialog.h>

#include <memory>

class CInternetDlg : public CKORResizeableDialog
{
public:
    explicit CInternetDlg(CWnd* pParent = nullptr);
    ~CInternetDlg() override;

    // Only the offer of an update is shown: no message for no update, an
    // unsupported version or a failed connection.
    bool m_bQuiet = false;
    // The longest wait for the list; the check fails after it.
    DWORD m_nTimeoutMs = 15000;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartCheck();
    // Called by the timer while the download runs; reports and closes once it ended.
    void PollCheck();
    void ReportList(const std::string& list);
    int ShowMessage(UINT nID, UINT nType);

    CString m_strUrl;
    std::unique_ptr<UpdateListDownload> m_pDownload;
    ULONGLONG m_nDeadline = 0;
};
