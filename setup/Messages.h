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
// The string formatted printf style with the text (e.g. 34, whose
// placeholder is "%s").
void ShowErrorWithText(HWND owner, UINT id, const char* text);
int ShowErrorWithNumber(HWND owner, UINT id, int number);
void ShowErrorWithInsert(HWND owner, UINT id, const char* text);

struct InstallResultMessage
{
    bool shown = false;       // false for the results that show nothing
    bool fromEngine = false;  // the engine's own text, else string 32
    std::string text;
};

// What is shown for an engine result: nothing for success, cancel, failure
// already told by the engine and restarts; the engine's own text (results 2, 3
// and 123 as 1619); else string 32 with the number.
InstallResultMessage InstallResultText(HMODULE msiModule, UINT result);

// Shows InstallResultText in an error box, when there is one.
void ReportInstallResult(HMODULE msiModule, HWND owner, const char* caption, UINT result);

// The string id formatted printf style with one text (e.g. string 9 with the
// product name).
std::string FormatSetupString(UINT id, const char* text);
