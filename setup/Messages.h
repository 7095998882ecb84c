// setup's message boxes, texts from its string table, caption string 11. The
// owner is setup's progress window when it exists, else its parent (or none).
#pragma once

#include <windows.h>
#include <string>

// String id of setup's table (at most 1023 characters); empty when missing.
std::string LoadSetupString(UINT id);

void ShowCancelled(HWND owner);
void ShowError(HWND owner, UINT id);
void ShowUsage(HWND owner);
void ShowOutOfMemory(HWND owner);
void ShowMissingResource(HWND owner, const char* name);
void ShowErrorWithValue(HWND owner, UINT id, const char* text, int number);
int ShowErrorWithNumber(HWND owner, UINT id, int number);
void ShowErrorWithInsert(HWND owner, UINT id, const char* text);

// The text shown for an engine result: empty for the results that show
// nothing; the engine's own text (results 2, 3 and 123 as 1619); else string
// 32 with the number.
std::string InstallResultText(HMODULE msiModule, UINT result);

// Shows InstallResultText in an error box, when there is one.
void ReportInstallResult(HMODULE msiModule, HWND owner, const char* caption, UINT result);

// printf-style text (pre-formatted by the caller) for a format with one %s or
// %d, e.g. string 9 with the product name.
std::string FormatSetupString(UINT id, const char* text);
