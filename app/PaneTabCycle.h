// Tab between the main window's page and its task pane: Tab past the page's
// last control (Shift+Tab before its first) goes to the task pane, and Tab
// from the task pane goes to the page's first control (Shift+Tab to its last).
#pragma once

#include <windows.h>

// The window that takes the focus, or null when the page's own dialog
// navigation moves it (or the focus is in neither).
HWND PaneTabTarget(HWND hPage, HWND hTaskPane, HWND hFocus, bool bBackward);
