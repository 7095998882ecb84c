#include "KorLanguageLibrary.h"

#include "KORLocaleTool.h"
#include "KorAppHelpers.h"

namespace {
// Both are written by the main thread: by KorLoadLanguageLibrary and by the
// localized texts that load and release the library.
HINSTANCE g_languageLibrary = nullptr;
// Set when g_languageLibrary came from LoadLibrary and must be freed.
bool g_languageLibraryLoaded = false;
}  // namespace

void KorLoadLanguageLibrary()
{
    KorLoadLanguageLibrary(static_cast<LANGID>(CKORLocaleTool::GetUserUILanguage() & 0xFFFF));
}

void KorLoadLanguageLibrary(LANGID language)
{
    CString name;
    name.Format("PWRes%04d.dll", language);
    // Only the program's own folder is searched.
    HMODULE library = LoadLibraryExA(GetExeFolder() + name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    g_languageLibraryLoaded = library != nullptr;
    g_languageLibrary = library != nullptr ? library : AfxGetResourceHandle();
}

HINSTANCE KorGetLanguageLibrary()
{
    return g_languageLibrary;
}

CKorLocalizedString::CKorLocalizedString(UINT nID)
{
    if (g_languageLibrary == nullptr)
        KorLoadLanguageLibrary();
    LoadString(g_languageLibrary, nID);
}

CKorLocalizedString::~CKorLocalizedString()
{
    if (g_languageLibrary == nullptr)
        return;
    if (!g_languageLibraryLoaded) {
        g_languageLibrary = nullptr;
        return;
    }
    if (FreeLibrary(g_languageLibrary)) {
        g_languageLibrary = nullptr;
        g_languageLibraryLoaded = false;
    }
}
