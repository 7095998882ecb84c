// The dialog in which the user picks the installation language.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

struct OfferedLanguage
{
    int id;
    const char* name;
};

// The languages of setup's table whose four-digit id occurs anywhere in the
// LANGUAGES text, in the table's order.
std::vector<OfferedLanguage> OfferedLanguages(const std::string& languagesText);

struct LanguageChoice
{
    std::string languagesText;  // LANGUAGES
    int languageId = 1033;      // in: preselected; out: chosen
};

// Dialog 1100, no owner; true when the user pressed OK (choice.languageId is
// then the chosen language).
bool ShowLanguageDialog(HINSTANCE instance, LanguageChoice& choice);

INT_PTR CALLBACK LanguageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Where window goes to be centred on the work area; false when its rectangle
// cannot be read.
bool CenterOnWorkArea(HWND window, int& x, int& y, int& width, int& height);
