/*
 * Runs a modeless progress dialog on the thread that does the work, without a message loop of its
 * own. The methods that change the window therefore end in DispatchPending, which paints it and
 * lets a press of Cancel through. The dialog procedure finds its object through the pointer passed
 * at creation and only sets a flag; callers learn of it from the next text call or from
 * IsCancelled. Destroy returns the object to its unshown state, so Create can follow again.
 */
#include "SetupProgressUi.h"

#include "LanguageDialog.h"
#include "SetupIds.h"

#include <commctrl.h>

namespace {

const size_t kMaxCaption = 255;

}  // namespace

SetupProgressUi::~SetupProgressUi()
{
    Destroy();
}

bool SetupProgressUi::Create(HINSTANCE instance, HWND parent, LPCSTR caption)
{
    // The progress bar's window class has to be registered before the dialog is created, or a
    // template that uses it fails.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    m_instance = instance;
    m_parent = parent;
    m_caption = caption ? caption : "";
    if (m_caption.size() > kMaxCaption)
        m_caption.resize(kMaxCaption);

    // With the dialog still open the window is kept and only the pending messages are served.
    if (!m_dialog) {
        // The dialog keeps this pointer, so the object must stay in place until Destroy.
        m_dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROGRESS), parent, ProgressDialogProc,
                                      reinterpret_cast<LPARAM>(this));
        if (!m_dialog)
            return false;
        SetWindowTextA(m_dialog, m_caption.c_str());
        int x = 0, y = 0, width = 0, height = 0;
        if (CenterOnWorkArea(m_dialog, x, y, width, height))
            MoveWindow(m_dialog, x, y, width, height, TRUE);
        char cancel[64] = "";
        LoadStringA(instance, IDS_CANCEL, cancel, sizeof(cancel));
        SetDlgItemTextA(m_dialog, IDC_PROGRESS_CANCEL, cancel);
        SetFocus(GetDlgItem(m_dialog, IDC_PROGRESS_BAR));
        ShowWindow(GetDlgItem(m_dialog, IDC_PROGRESS_CANCEL), SW_SHOW);
        ShowWindow(GetDlgItem(m_dialog, IDC_PROGRESS_BAR), SW_SHOW);
        SetForegroundWindow(m_dialog);
        HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SETUP));
        if (icon)
            SendMessageA(m_dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        ShowWindow(m_dialog, SW_SHOW);
    }
    // Lets the new window paint before the caller goes on with work that serves no messages.
    DispatchPending();
    m_shown = true;
    return true;
}

int SetupProgressUi::SetControlText(int id, LPCSTR text)
{
    // Callers stop on 1 only, so without a window (-1) the run goes on.
    if (!m_shown)
        return -1;
    if (m_cancelled)
        return 1;
    // A Cancel pressed during this DispatchPending still gives 0; the next call returns 1.
    SetDlgItemTextA(m_dialog, id, text);
    DispatchPending();
    return 0;
}

int SetupProgressUi::SetStatusText(LPCSTR text)
{
    return SetControlText(IDC_PROGRESS_STATUS, text);
}

int SetupProgressUi::SetActionText(LPCSTR text)
{
    return SetControlText(IDC_PROGRESS_ACTION, text);
}

void SetupProgressUi::SetRange(DWORD total)
{
    // The totals are kept without a dialog too, so Total and Advanced hold in a run that shows
    // none.
    m_total = total;
    m_advanced = 0;
    if (m_dialog) {
        SendDlgItemMessageA(m_dialog, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, total);
        SendDlgItemMessageA(m_dialog, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
    }
    DispatchPending();
}

void SetupProgressUi::ExtendRange(DWORD more)
{
    m_total += more;
    if (m_dialog)
        SendDlgItemMessageA(m_dialog, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, m_total);
    DispatchPending();
}

void SetupProgressUi::Advance(DWORD delta)
{
    if (m_dialog)
        SendDlgItemMessageA(m_dialog, IDC_PROGRESS_BAR, PBM_DELTAPOS, delta, 0);
    m_advanced += delta;
    DispatchPending();
}

void SetupProgressUi::Destroy()
{
    // May be called repeatedly, as the destructor does after an explicit call. It also clears the
    // cancel flag, so a caller that needs it must read it before.
    if (m_dialog)
        DestroyWindow(m_dialog);
    m_dialog = nullptr;
    m_parent = nullptr;
    m_shown = false;
    m_cancelled = false;
}

HWND SetupProgressUi::GetWindow() const
{
    return m_dialog ? m_dialog : m_parent;
}

void SetupProgressUi::DispatchPending()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessageA handles Tab and Enter and turns Escape into an IDCANCEL command; what
        // it has handled must not be dispatched again.
        if (m_dialog && IsDialogMessageA(m_dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    case WM_COMMAND:
        // The Cancel button and the Escape key both cancel.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDC_PROGRESS_CANCEL) {
            // The pointer is null until WM_INITDIALOG has stored it.
            if (auto* progress = reinterpret_cast<SetupProgressUi*>(GetWindowLongPtrA(dialog, DWLP_USER)))
                progress->Cancel();
        }
        return FALSE;
    case WM_SETCURSOR:
        // The wait cursor appears over the child controls other than Cancel. The message's own
        // result goes into DWLP_MSGRESULT, as the return value only says that the message was
        // handled.
        if (reinterpret_cast<HWND>(wParam) != dialog &&
            GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) != IDC_PROGRESS_CANCEL) {
            SetCursor(LoadCursor(nullptr, IDC_WAIT));
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
