// setup's modeless progress window: a status text, an action text, a
// progress bar and a Cancel button whose press later steps notice.
#pragma once

#include <windows.h>

#include <string>

class SetupProgressUi
{
public:
    SetupProgressUi() = default;
    ~SetupProgressUi();
    SetupProgressUi(const SetupProgressUi&) = delete;
    SetupProgressUi& operator=(const SetupProgressUi&) = delete;

    // Creates and shows dialog 1101 with the caption (cut to 255 characters).
    bool Create(HINSTANCE instance, HWND parent, LPCSTR caption);
    // -1 when not shown, 1 when cancelled, else 0 after setting the text.
    int SetStatusText(LPCSTR text);
    int SetActionText(LPCSTR text);
    void SetRange(DWORD total);
    // Adds to the range; the bar keeps its position.
    void ExtendRange(DWORD more);
    void Advance(DWORD delta);
    void Destroy();
    // The dialog, else the parent: the owner of setup's message boxes.
    HWND GetWindow() const;
    bool IsCancelled() const { return m_cancelled; }
    // What the Cancel button does; stays in effect once set.
    void Cancel() { m_cancelled = true; }

    DWORD Total() const { return m_total; }
    DWORD Advanced() const { return m_advanced; }
    // Passes every queued message of this thread on (to the dialog first).
    void DispatchPending();

private:
    friend INT_PTR CALLBACK ProgressDialogProc(HWND, UINT, WPARAM, LPARAM);
    int SetControlText(int id, LPCSTR text);

    HINSTANCE m_instance = nullptr;
    HWND m_parent = nullptr;
    HWND m_dialog = nullptr;
    std::string m_caption;
    bool m_shown = false;
    bool m_cancelled = false;
    DWORD m_total = 0;
    DWORD m_advanced = 0;
};

// Dialog procedure of dialog 1101; the record comes as the creation parameter.
INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
