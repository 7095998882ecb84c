// The small modeless progress window shown while a batch of files is
// examined: it opens with the first file, shows the current file's name and
// the progress, and at the end either closes or, when some files could not
// be used, lists them until the user closes it with OK.
#pragma once

#include "KORLabel.h"
#include "KORSkinButton.h"
#include "KORTextProgressCtrl.h"
#include "XListCtrl.h"

#include <KORResizeableDialog.h>

// The dialog's resource ids.
enum : UINT {
    IDD_KOR_ANALYSING = 28092,
    IDC_KOR_ANALYSING_HEADING = 50048,
    IDC_KOR_ANALYSING_PROGRESS = 50049,
    IDC_KOR_ANALYSING_PROBLEMS = 50050,
    IDC_KOR_ANALYSING_FILE = 50051,
    IDC_KOR_ANALYSING_LINE = 50052,
};

class CKorAnalysingFiles : public CKORResizeableDialog
{
    DECLARE_DYNAMIC(CKorAnalysingFiles)
public:
    CKorAnalysingFiles();

    // Opens the window at the first call, then shows the file and advances
    // by one; serves the window's pending messages so that it repaints and
    // its button works while the caller keeps working.
    void StepFile(LPCSTR lpszFileName);
    // True when the window closed; false when it stays open with the list of problem files.
    bool Finish();

    BOOL OnInitDialog() override;

    // Set by the user: the parent, the number of files, and (as files fail)
    // rows of the problem list with the problems flag.
    CWnd* m_pOwner = nullptr;
    int m_nTotal = 1;
    bool m_bProblems = false;
    BOOL m_bBitmapCaption = FALSE;
    CXListCtrl m_ProblemList;
    // Set when the window ended (OK, Cancel, the close box, or finishing without problems).
    bool m_bClosed = false;

    int GetDone() const { return m_nDone; }
    const CString& GetCurrentFile() const { return m_strCurrentFile; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void End();

    bool m_bCreated = false;
    int m_nDone = 0;
    CString m_strCurrentFile;
    CKORSkinButton m_Button;
    CKORLabel m_Heading;
    CKORLabel m_FileLabel;
    CKORTextProgressCtrl m_Progress;
};
