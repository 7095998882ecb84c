/*
 * Shows a modal message box built from a type value, or returns a remembered answer without
 * showing anything. ShowMessage picks the owner, swaps the help context for the time of the box
 * and calls Run. Run fills m_Decoded before DoModal, because OnInitDialog and its helpers take
 * buttons, icon and check box from it. Button clicks, OnOK and OnCancel all close the box through
 * Answer, which stores the answer when the check box is ticked.
 */
#include "KorMessageBox.h"

#include "KORWinApp.h"
#include "KorAppHelpers.h"
#include "KorProgramIcons.h"
#include "KorTrace.h"

#include <algorithm>
#include <climits>

namespace {

// The message icons' size (res/make-pictures.sh).
const int kIconSize = 32;

// The window that owns a box: the active window, else the main window; its
// top-level window's last active pop-up.
HWND SafeOwner(HWND& hTopLevel)
{
    HWND hWnd = ::GetActiveWindow();
    if (hWnd == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    }
    // Climbs from a child to its top-level window, the one whose enabled state ShowMessage saves
    // and restores.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    hTopLevel = hWnd;
    // When that window has a dialog open, the dialog becomes the owner and the box appears above
    // it.
    return hWnd != nullptr ? ::GetLastActivePopup(hWnd) : nullptr;
}

// The screen's work area.
CRect WorkArea()
{
    // This size stands when the system call fails.
    CRect area(0, 0, 1024, 768);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Gives the control's place in the parent's client coordinates, or an empty rectangle when there
// is no such control.
CRect ChildRect(CWnd* pParent, int nID)
{
    CRect rect;
    if (CWnd* pChild = pParent->GetDlgItem(nID)) {
        pChild->GetWindowRect(&rect);
        pParent->ScreenToClient(&rect);
    }
    return rect;
}

}  // namespace

CKorMessageBox::CKorMessageBox(CWnd* pParent) : CKORResizeableDialog(IDD_KOR_MESSAGEBOX, pParent, true)
{
}

int CKorMessageBox::ShowMessage(LPCSTR lpszText, UINT nType, UINT nMessageId)
{
    HWND hTopLevel = nullptr;
    HWND hOwner = SafeOwner(hTopLevel);
    // A modal dialog may have disabled the top-level window: it stays as it was.
    const bool bTopLevelEnabled = hTopLevel != nullptr && ::IsWindowEnabled(hTopLevel);
    if (hOwner != nullptr && hOwner != hTopLevel)
        ::EnableWindow(hOwner, TRUE);
    // The help context of the message while the box is up.
    DWORD* pdwContext = hOwner != nullptr ? reinterpret_cast<DWORD*>(::SendMessageA(hOwner, WM_HELPPROMPTADDR, 0, 0))
                                          : nullptr;
    // An owner that does not answer the message leaves the application's own prompt context as the
    // place to write to.
    if (pdwContext == nullptr && AfxGetApp() != nullptr)
        pdwContext = &AfxGetApp()->m_dwPromptContext;
    const DWORD dwOldContext = pdwContext != nullptr ? *pdwContext : 0;
    // A message id of 0 leaves the context as it is.
    if (pdwContext != nullptr && nMessageId != 0)
        *pdwContext = HID_BASE_PROMPT + nMessageId;
    CKorMessageBox box(CWnd::FromHandle(hOwner));
    int result = box.Run(lpszText, KorAddDefaultIcon(nType), nMessageId);
    if (pdwContext != nullptr)
        *pdwContext = dwOldContext;
    if (hTopLevel != nullptr)
        ::EnableWindow(hTopLevel, bTopLevelEnabled);
    return result;
}

int CKorMessageBox::Run(LPCSTR lpszText, UINT nType, UINT nMessageId)
{
    auto* pApp = dynamic_cast<CKORWinApp*>(AfxGetApp());
    // Only an application of type CKORWinApp keeps answers; with any other the box is shown each
    // time.
    RememberedAnswer* record = pApp != nullptr ? pApp->FindRememberedAnswer(static_cast<int>(nMessageId)) : nullptr;
    // A record may exist without an answer, marked by 0, and then the box is shown.
    if (record != nullptr && record->nAnswer != 0) {
        KorTrace(KORTRACE_ALL, "CKorMessageBox AUTO-Answer for %d '%s': '%s' (Default would be '%s')\n",
                 record->nMessageId, static_cast<LPCSTR>(record->strText),
                 static_cast<LPCSTR>(KorGetAnswerName(record->nAnswer, true)),
                 static_cast<LPCSTR>(KorGetAnswerName(record->nDefaultAnswer, true)));
        return record->nAnswer;
    }
    m_strText = lpszText;
    m_strCaption = CKORVisualManager::GetInstance()->GetCaptionText();
    if (m_strCaption.IsEmpty()) {
        CKORWinAppBase* pBase = KorGetApp();
        m_strCaption = pBase != nullptr ? pBase->m_strDisplayName : CString();
    }
    m_nType = nType;
    m_nMessageId = nMessageId;
    // A type that cannot be decoded shows no box and counts as cancelled.
    if (!KorDecodeMessageBoxType(nType, m_Decoded))
        return IDCANCEL;
    return static_cast<int>(DoModal());
}

void CKorMessageBox::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOR_MB_LINE, m_Line);
}

BOOL CKorMessageBox::OnInitDialog()
{
    if (CKORWinAppBase* pApp = KorGetApp())
        pApp->CloseSplash();
    // Comes before the work on m_Line, which needs its window attached by DoDataExchange.
    CKORResizeableDialog::OnInitDialog();

    CKORVisualManager* pManager = CKORVisualManager::GetInstance();
    m_Line.SetGradient(2, CKORVisualManager::ToArgb(pManager->GetGeneralColor(0)),
                       CKORVisualManager::ToArgb(pManager->GetGeneralColor(1)), 2);
    m_Line.SetTransparent(TRUE, FALSE);
    // A changed border style shows only after the frame is recalculated, hence SWP_FRAMECHANGED.
    GetDlgItem(IDC_KOR_MB_TEXT)->ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    m_Line.ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    SetDlgItemText(IDC_KOR_MB_TEXT, m_strText);

    const UINT icon = KorMessageBoxIconResource(m_Decoded.nIcon);
    // Without an icon m_rectIcon stays empty, which SizeToContent takes as the sign that there is
    // none.
    if (icon != 0) {
        const int header = GetBackgroundManager().GetHeaderHeight(nullptr);
        GetBackgroundManager().GetStyle().AddPngBitmap(icon, 22, header + 9, 0xFFFF00FF);
        m_rectIcon = CRect(CPoint(22, header + 9), CSize(kIconSize, kIconSize));
    }
    if (HICON hSmall = CKorProgramIcons::GetFileIcon(true))
        SetIcon(hSmall, FALSE);

    // The order matters: SizeToContent measures the captions, the bold font and the check box text
    // that the two calls before it set.
    SetUpButtons();
    SetUpCheckBox();
    SizeToContent();

    // With a left caption image the caption is drawn as a bitmap; otherwise the normal window
    // title is used, with the display name in place of an empty one.
    if (pManager->GetCaptionParameters(KOR_CAPTION_DIALOG).images[KOR_CAPTION_LEFT] != 0) {
        EnableBitmapCaption(FALSE, FALSE, FALSE, TRUE, 1);
        SetCaptionText(m_strCaption);
    } else {
        CString title = m_strCaption;
        if (title.IsEmpty() || title == " ") {
            CKORWinAppBase* pBase = KorGetApp();
            title = pBase != nullptr ? pBase->m_strDisplayName : CString();
        }
        SetWindowText(title);
    }

    // Has to follow SizeToContent, which released the design, and precede the bindings, so that
    // they start from the final layout.
    RecaptureDesign();
    BindControl(IDC_KOR_MB_TEXT, KORResizeableWnd::CtlConstraint("CX+CY"));
    BindControl(IDC_KOR_MB_LINE, KORResizeableWnd::CtlConstraint("Y+CX"));
    BindControl(IDC_KOR_MB_CHECK, KORResizeableWnd::CtlConstraint("Y"));
    for (size_t i = 0; i < m_Decoded.buttons.size(); ++i)
        BindControl(static_cast<int>(IDC_KOR_MB_BUTTON1 + i), KORResizeableWnd::CtlConstraint("Y+X[0.5]"));

    CWnd* pDefault = GetDlgItem(static_cast<int>(IDC_KOR_MB_BUTTON1 + m_Decoded.nDefault));
    SetDefID(IDC_KOR_MB_BUTTON1 + m_Decoded.nDefault);
    if (pDefault != nullptr)
        GotoDlgCtrl(pDefault);
    // MessageBeep takes the icon flag, so the other bits of the type are masked off.
    if (!(m_nType & KOR_MB_NOSOUND))
        ::MessageBeep(m_nType & 0xF0);
    // FALSE tells Windows that the focus was already set; TRUE would move it to the first control.
    return FALSE;
}

void CKorMessageBox::SetUpButtons()
{
    const bool builtIn = (m_nType & KOR_MB_BUILTIN_CAPTIONS) != 0;
    const UINT skin = CKORVisualManager::GetInstance()->GetButtonSkinId();
    for (int i = 0; i < 6; ++i) {
        const int id = static_cast<int>(IDC_KOR_MB_BUTTON1) + i;
        // The template has six buttons and the ones left over are destroyed. With two buttons in
        // m_Decoded, numbers 2 to 5 go, and the rest keep an id that matches their index.
        if (i >= static_cast<int>(m_Decoded.buttons.size())) {
            if (CWnd* pUnused = GetDlgItem(id))
                ::DestroyWindow(pUnused->GetSafeHwnd());
            continue;
        }
        SetDlgItemText(id, KorGetButtonCaption(builtIn, m_Decoded.buttons[i]));
        m_Buttons[i].SubclassDlgItem(static_cast<UINT>(id), this);
        m_Buttons[i].LoadSkin(0, skin, 7, "PNG", "PNG");
    }
    // Without Cancel or OK there is no answer that closing could stand for, so the close command
    // is greyed.
    if (!m_Decoded.bCancel && !m_Decoded.bOk) {
        if (CMenu* pMenu = GetSystemMenu(FALSE))
            ::EnableMenuItem(pMenu->GetSafeHmenu(), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    LOGFONT bold = {};
    ::GetObjectA(reinterpret_cast<HFONT>(GetDlgItem(IDC_KOR_MB_TEXT)->SendMessage(WM_GETFONT)), sizeof(bold), &bold);
    // The bold font is the text's font with a new weight. It is a member because the button
    // receives only the handle, so the font has to live as long as the box.
    bold.lfWeight = FW_BOLD;
    if (m_BoldFont.CreateFontIndirect(&bold))
        m_Buttons[m_Decoded.nDefault].SetTextFont(static_cast<HFONT>(m_BoldFont.GetSafeHandle()));
}

void CKorMessageBox::SetUpCheckBox()
{
    const bool builtIn = (m_nType & KOR_MB_BUILTIN_CAPTIONS) != 0;
    CWnd* pCheck = GetDlgItem(IDC_KOR_MB_CHECK);
    // The controls are hidden, not destroyed, because SizeToContent still reads their heights to
    // take the band away.
    if (m_Decoded.nCheckKind == KOR_CHECK_NONE) {
        m_Line.ShowWindow(SW_HIDE);
        pCheck->ShowWindow(SW_HIDE);
    } else if (m_Decoded.nCheckKind == KOR_CHECK_TELL) {
        pCheck->SetWindowText(builtIn ? CString("Don't tell me again") : LoadModuleString(30194));
    } else {
        pCheck->SetWindowText(builtIn ? CString("Don't ask me again") : LoadModuleString(30193));
    }
}

void CKorMessageBox::SizeToContent()
{
    // The box takes its content's size, also when that is smaller than its template.
    ReleaseDesign();
    CWnd* pText = GetDlgItem(IDC_KOR_MB_TEXT);
    CWnd* pCheck = GetDlgItem(IDC_KOR_MB_CHECK);
    const bool hasCheck = m_Decoded.nCheckKind != KOR_CHECK_NONE;
    CClientDC dc(this);

    std::vector<int> buttonWidths;
    for (size_t i = 0; i < m_Decoded.buttons.size(); ++i) {
        CWnd* pButton = &m_Buttons[i];
        // The default button is measured in bold, as it is drawn; a regular measurement could cut
        // its caption off.
        CFont* pFont = static_cast<int>(i) == m_Decoded.nDefault && m_BoldFont.GetSafeHandle() != nullptr ? &m_BoldFont
                                                                                                          : GetFont();
        CFont* pOld = dc.SelectObject(pFont);
        CString caption;
        pButton->GetWindowText(caption);
        // The ampersand marks the access key and takes no room on the button.
        caption.Remove('&');
        CRect rect = ChildRect(this, static_cast<int>(IDC_KOR_MB_BUTTON1 + i));
        // A button never gets narrower than in the template, and a long caption widens it by the
        // text plus 10.
        buttonWidths.push_back(std::max<int>(rect.Width(), dc.GetTextExtent(caption).cx + 10));
        dc.SelectObject(pOld);
    }

    const CRect workArea = WorkArea();
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const CRect textRect = ChildRect(this, IDC_KOR_MB_TEXT);
    // The frame, the icon's column and the margins beside the text.
    const int besideText = window.Width() - textRect.Width();
    const int frameHeight = window.Height() - client.Height();

    CFont* pOld = dc.SelectObject(pText->GetFont());
    // The text wraps at five eighths of the work area, 1200 on one 1920 wide, or earlier if the
    // parts beside it would not fit.
    CRect measured(0, 0, std::min(workArea.Width() * 5 / 8, workArea.Width() - besideText), 0);
    // DT_CALCRECT draws nothing and only writes the needed size into measured. DT_EDITCONTROL lays
    // the text out as a multi-line edit control does, which is what MakeTextScroll may put in its
    // place.
    UINT format = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL;
    if (GetExStyle() & (WS_EX_RTLREADING | WS_EX_LAYOUTRTL))
        format |= DT_RTLREADING;
    dc.DrawText(m_strText, measured, format);
    TEXTMETRIC metric = {};
    dc.GetTextMetrics(&metric);
    dc.SelectObject(pOld);
    int checkWidth = 0;
    if (hasCheck) {
        CString check;
        pCheck->GetWindowText(check);
        check.Remove('&');
        pOld = dc.SelectObject(pCheck->GetFont());
        checkWidth = dc.GetTextExtent(check).cx + ::GetSystemMetrics(SM_CXMENUCHECK) + 5;
        dc.SelectObject(pOld);
    }
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    CFont captionFont;
    captionFont.CreateFontIndirect(&metrics.lfCaptionFont);
    pOld = dc.SelectObject(&captionFont);
    // Adds room for the small icon and a title bar button, so that the title is not cut short.
    const int captionWidth = dc.GetTextExtent(m_strCaption).cx + ::GetSystemMetrics(SM_CXSMICON) +
                             ::GetSystemMetrics(SM_CXSIZE) + 10;
    dc.SelectObject(pOld);

    const CRect lineRect = ChildRect(this, IDC_KOR_MB_LINE);
    const CRect checkRect = ChildRect(this, IDC_KOR_MB_CHECK);
    // The 5 is the gap between the buttons and the line, used again for bandTop below.
    const int band = 5 + lineRect.Height() + checkRect.Height();
    // The template's rows under the text, the check box's band only when it shows.
    const int below = client.bottom - textRect.bottom - (hasCheck ? 0 : band);
    // A text shorter than the icon is centred beside it.
    int textTop = textRect.top;
    // At least one pixel, so an empty text still has a height.
    int textHeight = std::max<int>(measured.Height(), 1);
    // With the icon's top at 49 and height 32, a text 16 high starts at 57, unless the template
    // puts it lower.
    if (!m_rectIcon.IsRectEmpty() && textHeight < m_rectIcon.Height())
        textTop = std::max<int>(textTop, m_rectIcon.top + (m_rectIcon.Height() - textHeight) / 2);
    // A text taller than the work area scrolls in a box as tall as the work area.
    const int maxTextHeight = std::max<int>(workArea.Height() - frameHeight - textTop - below, metric.tmHeight);
    const bool scrolls = textHeight > maxTextHeight;
    int textWidth = measured.Width();
    if (scrolls) {
        textHeight = maxTextHeight;
        // The scroll bar takes its width from the text, so the box grows by as much and the lines
        // break where they were measured.
        textWidth += ::GetSystemMetrics(SM_CXVSCROLL);
    }
    const int content = std::min(KorMessageBoxContentWidth(textWidth, buttonWidths, checkWidth, captionWidth),
                                 workArea.Width() - besideText);
    // The icon's bottom is the lower limit, so a short text cannot pull the buttons up over the
    // icon.
    const int clientHeight = std::max<int>(textTop + textHeight, m_rectIcon.bottom) + below;
    // This sets the outer size: besideText already holds the side frame, while the height needs
    // frameHeight added.
    SetWindowPos(nullptr, 0, 0, besideText + content, frameHeight + clientHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect textPlace(textRect.left, textTop, textRect.left + content, textTop + textHeight);
    if (scrolls)
        MakeTextScroll(textPlace);
    else
        pText->MoveWindow(&textPlace);

    // Read again, because the window has just changed its size.
    GetClientRect(&client);
    // With a client bottom of 200 and a band of 30 the buttons end at 160 and the check box at
    // 190; without a check box the buttons end at 190.
    const int buttonBottom = client.bottom - 10 - (hasCheck ? band : 0);
    const std::vector<int> lefts = KorCentreButtonRow(buttonWidths, client.Width());
    for (size_t i = 0; i < lefts.size(); ++i) {
        CRect rect = ChildRect(this, static_cast<int>(IDC_KOR_MB_BUTTON1 + i));
        m_Buttons[i].SetWindowPos(nullptr, lefts[i], buttonBottom - rect.Height(), buttonWidths[i], rect.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (hasCheck) {
        const int bandTop = buttonBottom + 5;
        m_Line.SetWindowPos(nullptr, 10, bandTop, client.Width() - 20, lineRect.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        pCheck->SetWindowPos(nullptr, 10, bandTop + lineRect.Height(), checkWidth, checkRect.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Comes last, since centring depends on the final size.
    CenterWindow();
}

void CKorMessageBox::MakeTextScroll(const CRect& rect)
{
    // The edit control takes the static text's place; without it the static stays.
    const HWND hStatic = GetDlgItem(IDC_KOR_MB_TEXT)->GetSafeHwnd();
    // The edit control gets the static's id, so the later binding of IDC_KOR_MB_TEXT finds it once
    // the static is destroyed.
    if (!m_ScrollText.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, rect, this,
                             IDC_KOR_MB_TEXT))
        return;
    ::SetWindowPos(m_ScrollText.GetSafeHwnd(), hStatic, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The font is asked from the static while that still exists.
    m_ScrollText.SendMessage(WM_SETFONT, ::SendMessageA(hStatic, WM_GETFONT, 0, 0));
    m_ScrollText.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ::DestroyWindow(hStatic);
    // An edit control breaks lines only at CR LF.
    CString text = m_strText;
    // Reduces all breaks to LF first; otherwise an existing CR LF would turn into CR CR LF in the
    // next step.
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    m_ScrollText.SetWindowText(text);
}

void CKorMessageBox::Answer(int nResult)
{
    // The answer is stored under the message id, where Run looks for it the next time.
    if (m_Decoded.nCheckKind != KOR_CHECK_NONE && IsDlgButtonChecked(IDC_KOR_MB_CHECK) == BST_CHECKED) {
        if (auto* pApp = dynamic_cast<CKORWinApp*>(AfxGetApp()))
            pApp->SetRememberedAnswer(static_cast<int>(m_nMessageId), nResult);
    }
    EndDialog(nResult);
}

BOOL CKorMessageBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_KOR_MB_BUTTON1 && id < IDC_KOR_MB_BUTTON1 + 6) {
        size_t index = id - IDC_KOR_MB_BUTTON1;
        // An index past the decoded buttons counts as the default button, which keeps the access
        // below in range.
        if (index >= m_Decoded.buttons.size())
            index = static_cast<size_t>(m_Decoded.nDefault);
        Answer(m_Decoded.buttons[index]);
        // TRUE ends the handling here, so the base class does not see the click as well.
        return TRUE;
    }
    return CKORResizeableDialog::OnCommand(wParam, lParam);
}

void CKorMessageBox::OnOK()
{
    // Enter has to give the default button's answer, which may be IDNO, while the base class would
    // end with IDOK.
    Answer(m_Decoded.buttons[static_cast<size_t>(m_Decoded.nDefault)]);
}

void CKorMessageBox::OnCancel()
{
    // Esc and the close button arrive here. A box with Cancel answers IDCANCEL and button set 0
    // answers IDOK; with any other set nothing happens and the box stays until a button is chosen.
    if (m_Decoded.bCancel)
        Answer(IDCANCEL);
    else if (m_Decoded.nButtonSet == 0)
        Answer(IDOK);
}
