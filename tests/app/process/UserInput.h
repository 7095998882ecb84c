// A user's mouse and keyboard, sent to whatever window is in front, as the
// system's input.
#pragma once

#include <windows.h>

#include <string>

namespace processtests {

// Makes the window the foreground window and waits until it is.
bool BringToFront(HWND hWnd);
// Moves the mouse there and lets it rest a moment.
void MoveTo(POINT screen);
void ClickAt(POINT screen);
void DoubleClickAt(POINT screen);
// A click in the middle of the window, once it holds still.
void ClickWindow(HWND hWnd);
void PressKey(WORD key);
// The key with Ctrl, Shift or Alt held.
void PressKeyWith(WORD modifier, WORD key);
// Types the text character by character.
void TypeText(const std::string& text);
// Lets the target take the input in: waits a little.
void Settle(DWORD milliseconds = 200);

// The window that has the keyboard focus on the thread of the window given.
HWND FocusOfThreadOf(HWND hWnd);

}  // namespace processtests
