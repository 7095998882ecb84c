// Shows a message box and answers it from inside its modal loop, as a user
// would once it is up and painted.
#pragma once

#include <afxwin.h>

#include <functional>

// Runs show, which shows a box and returns its answer; once a visible window
// of this thread that isBox accepts is up and painted, answer gets it.
int ShowAndAnswer(const std::function<int()>& show, const std::function<bool(HWND)>& isBox,
                  const std::function<void(HWND)>& answer);
// The program's message box: a window with the message text control.
bool IsKorMessageBox(HWND hWnd);
// A click on a dialog's button.
void Click(HWND hDialog, int nID);
