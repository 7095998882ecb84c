// Runs a dialog modally and drives it from inside its own message loop.
#pragma once

#include <afxwin.h>

#include <functional>

// DoModal with drive called once the dialog runs; a dialog still open
// afterwards is cancelled.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog&)>& drive);
