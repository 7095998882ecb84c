/*
 * Shows the progress of a caller's loop over files in a modeless window, on the caller's own
 * thread. The caller sets the owner and the total, calls StepFile for each file and Finish after
 * the last. StepFile creates the window and serves its messages, so a click on the button during
 * the loop reaches End, which sets m_bClosed. Nothing here stops the loop; the caller has to look
 * at that flag. Finish closes the window or turns it into a list of problem files.
 */
#include "KorAnalysingFiles.h"

#include "KORVisualManager.h"
#include "KorAppHelpers.h"
#include "KorMessagePump.h"

IMPLEMENT_DYNAMIC(CKorAnalysingFiles, CKORResizeableDialog)

namespace {

const UINT IDP_KOR_ANALYSING = 28061;
const UINT IDP_KOR_ANALYSING_PROBLEMS = 28060;
const UINT IDS_KOR_CANCEL = 30185;
const UINT IDS_KOR_OK = 30285;
const UINT IDS_KOR_ANALYSING = 30325;
const UINT IDS_KOR_NOT_SUPPORTED = 30326;
const Gdiplus::ARGB kMagentaKey = 0xFFFF00FF;

}  // namespace

CKorAnalysingFiles::CKorAnalysingFiles() : CKORResizeableDialog(IDD_KOR_ANALYSING)
{
}

void CKorAnalysingFiles::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_Button);
    DDX_Control(pDX, IDC_KOR_ANALYSING_HEADING, m_Heading);
    DDX_Control(pDX, IDC_KOR_ANALYSING_FILE, m_FileLabel);
    DDX_Control(pDX, IDC_KOR_ANALYSING_PROGRESS, m_Progress);
    DDX_Control(pDX, IDC_KOR_ANALYSING_PROBLEMS, m_ProblemList);
}

BOOL CKorAnalysingFiles::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    if (m_bBitmapCaption || pManager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        // The title is read from the window first, then handed to the bitmap caption.
        CString title;
        GetWindowText(title);
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        SetCaptionText(title);
    }
    m_Button.LoadSkin(0, pManager->GetButtonSkinId(), 7);
    m_Button.SetWindowText(LoadModuleString(IDS_KOR_CANCEL));
    m_Heading.SetTransparent(TRUE);
    m_FileLabel.SetTransparent(TRUE);
    // Runs at the first StepFile, so the total has to be set before that call, and it has to fit a
    // short: 32767 at most.
    m_Progress.SetRange(0, static_cast<short>(m_nTotal));
    CRect listClient;
    m_ProblemList.GetClientRect(&listClient);
    // The only column, 20 pixels narrower than the list: 280 in a list 300 wide. Rows can be added
    // once it exists, while the list is still hidden.
    m_ProblemList.InsertColumn(0, "", LVCFMT_LEFT, listClient.Width() - 20);
    m_ProblemList.ShowWindow(SW_HIDE);
    m_Heading.SetText(LoadModuleString(IDS_KOR_ANALYSING));
    GetBackgroundManager().GetStyle().AddPngBitmap(IDP_KOR_ANALYSING, 10, 10, kMagentaKey);

    RecaptureDesign();
    for (int nID : {IDC_KOR_ANALYSING_HEADING, IDC_KOR_ANALYSING_FILE, IDC_KOR_ANALYSING_PROGRESS})
        BindControlFactors(nID, {}, 0, 0, 1, 0);
    BindControlFactors(IDOK, {}, 1, 1, 0, 0);
    BindControlFactors(IDC_KOR_ANALYSING_LINE, {}, 0, 1, 1, 0);
    // The single column takes all the width the list gains.
    BindControlFactors(IDC_KOR_ANALYSING_PROBLEMS, {1.0}, 0, 0, 1, 1);
    return TRUE;
}

void CKorAnalysingFiles::StepFile(LPCSTR lpszFileName)
{
    if (!m_bCreated) {
        // Set before Create, so that a failed creation is not tried again for each later file.
        m_bCreated = true;
        if (Create(IDD_KOR_ANALYSING, m_pOwner)) {
            ShowWindow(SW_SHOW);
            // Topmost and back again: to the front once.
            ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    // Name and count are kept up even without a window or after the user closed it, so GetDone and
    // GetCurrentFile still follow the loop.
    m_strCurrentFile = lpszFileName;
    ++m_nDone;
    if (m_hWnd == nullptr || m_bClosed)
        return;
    m_Progress.SetPos(m_nDone);
    m_FileLabel.SetText(lpszFileName);
    // Paints the name at once, before the caller goes back to work.
    m_FileLabel.UpdateWindow();
    // Only the window's messages: what the caller posts to its thread stays queued.
    KorPumpMessages(m_hWnd, static_cast<DWORD>(-1));
}

bool CKorAnalysingFiles::Finish()
{
    if (!m_bProblems) {
        End();
        return true;
    }
    if (m_hWnd != nullptr) {
        m_Progress.ShowWindow(SW_HIDE);
        m_FileLabel.ShowWindow(SW_HIDE);
        m_ProblemList.ShowWindow(SW_SHOW);
        KorBackgroundStyle& style = GetBackgroundManager().GetStyle();
        // The progress picture has to go first, as the new one is placed at the same spot.
        style.m_Bitmaps.clear();
        style.AddPngBitmap(IDP_KOR_ANALYSING_PROBLEMS, 10, 10, kMagentaKey);
        m_Button.SetWindowText(LoadModuleString(IDS_KOR_OK));
        m_Button.Redraw();
        m_Heading.SetText(LoadModuleString(IDS_KOR_NOT_SUPPORTED));
        Invalidate();
    }
    return false;
}

void CKorAnalysingFiles::OnOK()
{
    // The one button has the id IDOK throughout, though it reads Cancel during the batch, so both
    // handlers end the window alike.
    End();
}

void CKorAnalysingFiles::OnCancel()
{
    End();
}

void CKorAnalysingFiles::End()
{
    if (m_hWnd != nullptr)
        EndDialog(IDOK);
    // Set even if no window was ever created.
    m_bClosed = true;
}
