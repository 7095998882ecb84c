// Texts from the language resource library "PWRes<language>.dll" beside the
// program, with the program's own string table as the fall-back.
#pragma once

#include <afx.h>

// Loads the library of the user-interface language.
void KorLoadLanguageLibrary();
// Loads the library of the given language; the program's own resources when it is missing.
void KorLoadLanguageLibrary(LANGID language);
// The module texts come from now; null before the first load.
HINSTANCE KorGetLanguageLibrary();

// A text of the language library; its destruction releases the library, so
// the next localized text loads it again.
class CKorLocalizedString : public CString
{
public:
    explicit CKorLocalizedString(UINT nID);
    ~CKorLocalizedString();
    CKorLocalizedString(const CKorLocalizedString&) = delete;
    CKorLocalizedString& operator=(const CKorLocalizedString&) = delete;
};
