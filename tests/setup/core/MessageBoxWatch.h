// Answers a dialog box (a message box, the language dialog) that some thread
// or process shows, and tells what it showed.
#pragma once

#include <windows.h>

#include <string>

namespace setuptest {

struct SeenBox
{
    bool found = false;
    HWND window = nullptr;
    std::string text;  // the message box's text
};

// Waits up to waitMs for a visible dialog with this caption (of process
// processId, or of any when 0); setup's progress window does not count.
SeenBox WaitForDialog(const char* caption, DWORD waitMs, DWORD processId = 0);

// Waits for the dialog, reads its message text and presses button (IDOK,
// IDCANCEL ...).
SeenBox AnswerMessageBox(const char* caption, int button, DWORD waitMs, DWORD processId = 0);

}  // namespace setuptest
