// Runs an about box modally while the application holds it as the window
// that comes forward with the main window.
#pragma once

class CKorAboutDialog;

void RunAboutDialog(CKorAboutDialog& dialog);
