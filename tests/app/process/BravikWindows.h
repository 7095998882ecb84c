// Bravik's windows as another process sees them: the main window, the shown
// page, the task pane, the program's message boxes and dialogs.
#pragma once

#include "ChildProcess.h"

#include <afxwin.h>

#include <functional>
#include <string>

namespace processtests {

extern const char kBravikProfileKey[];

CString BravikPath();
// An empty profile of a program that ran before: the start asks no update question.
void ResetBravikProfile();
// Sets a string value of the profile's section.
void SetBravikProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
// Sets a number of the profile's section.
void SetBravikProfileNumber(LPCSTR section, LPCSTR entry, DWORD value);
// The folder that a file chooser with the remember number opens at.
void RememberChooserFolder(UINT rememberNumber, LPCSTR folder);

HWND MainWindow();
// The header of the page that the main window shows.
std::string ShownPage();
// The window of the shown page whose header has the text, or null.
HWND PageWithHeader(const std::string& header);
// The pages, shown or hidden, whose header has the text.
int CountPagesWithHeader(const std::string& header);
// Starts Bravik and waits for its main window to show a page.
bool StartedToAPage(ChildProcess& bravik);
// Closed by a second start with "close"; its main window is gone afterwards.
void CloseRunningInstance(ChildProcess& running);

// Opens the task named as its page's header from the task pane with the
// keyboard, as a user does after the start: Tab until the pane has the focus,
// the arrows to the task, Enter. True when the page shows. Once a page has
// the focus, Tab goes round its own controls only: a keyboard user does not
// get back to the pane, so this is the first step of a test.
bool OpenTaskFromPane(const std::string& header);

// The first visible top-level window of the process (of any, for 0) that matches.
HWND FindShownTopLevel(DWORD processId, const std::function<bool(HWND)>& matches);
// A visible top-level window of Bravik whose caption is the text.
HWND FindTopLevelWindow(const std::string& caption, DWORD processId);
// Whether the window's class is the name, compared without regard to case.
bool HasClass(HWND hWnd, const char* className);
// The text of a dialog's item.
std::string DialogItemText(HWND hDialog, int id);
// The program's message box: its text, and answering it with its first button.
HWND FindMessageBox();
std::string MessageBoxText(HWND hBox);
std::string AnswerMessageBoxWithFirstButton();
// The same with the button of the index (0 the first).
std::string AnswerMessageBoxWithButton(int index);

}  // namespace processtests
