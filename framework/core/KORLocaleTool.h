// The user's interface language, language names and text widths.
#pragma once

#include <afx.h>
#include <vector>

class CKORLocaleTool
{
public:
    // The user-interface language id in the low 16 bits.
    static DWORD GetUserUILanguage();
    // The language's name without a parenthesised region ("English (United States)" gives "English").
    static HRESULT GetLanguageName(LANGID language, CString& name);
};

// The rules by which older systems tell their interface language.
namespace KorLocaleRules {
// Windows 9x: the hexadecimal text of the "ResourceLocale" value; 0 when it does not parse.
DWORD FromResourceLocale(LPCSTR text);
// NT 3 and 4: the last non-English language of ntdll's version resource,
// else a language of the ANSI code page, else the English id given.
DWORD FromNtdllLanguages(const std::vector<LANGID>& languages, LANGID englishId, UINT ansiCodePage);
// A language name cut before an opening parenthesis that follows its first character, trimmed.
CString WithoutRegion(const CString& name);
}  // namespace KorLocaleRules

// The widest of the texts in pixels, in the window's device context (the desktop's when hWnd is null).
int AFX_CDECL KorGetMaxTextExtent(HWND hWnd, int count, ...);
int KorGetMaxTextExtentOfArray(HWND hWnd, const CStringArray& texts);
