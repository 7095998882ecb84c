/*
 * Finds the language of the Windows interface, turns language ids into display names and measures
 * texts in a window's font. The language lookup asks the system function first and falls back to
 * the registry on Windows 9x or to the version resource of ntdll on NT 4 and older. The fallbacks
 * only gather raw data; the decision is left to the KorLocaleRules functions, which need no system
 * calls. Text measuring borrows a device context for the length of one call.
 */
#include "KORLocaleTool.h"

#include "KorTrace.h"
#include "KorWindowsVersion.h"

#include <stdio.h>

namespace {

// Starts as English without a sub-language; the ntdll walk of the thread
// that asks for the interface language changes it (NT 3 and 4 only).
LANGID g_enumeratedLanguage = 9;

// Keeps the order of enumeration, which matters because the rules take the last match. Returning
// TRUE asks for the next language.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param)
{
    reinterpret_cast<std::vector<LANGID>*>(param)->push_back(language);
    return TRUE;
}

DWORD FromRegistry()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\desktop\\ResourceLocale", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return 0;
    char text[101] = "";
    // One byte less than the zeroed buffer, so the text ends in a zero even if the stored value
    // has none. A longer value makes the query fail and gives 0.
    DWORD size = 100;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? KorLocaleRules::FromResourceLocale(text) : 0;
}

int TextWidth(HDC dc, LPCSTR text)
{
    SIZE size = {};
    if (text == nullptr || !GetTextExtentPoint32A(dc, text, lstrlenA(text), &size))
        return 0;
    return size.cx;
}

// The window's device context with the window's font, when it has one.
class WindowDC
{
public:
    // A null window is replaced by the desktop window, and the same handle is used for the font
    // and the release.
    explicit WindowDC(HWND hWnd) : m_hWnd(hWnd != nullptr ? hWnd : GetDesktopWindow()), m_dc(GetDC(m_hWnd))
    {
        auto hFont = reinterpret_cast<HFONT>(SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        if (hFont != nullptr)
            m_hOldFont = SelectObject(m_dc, hFont);
    }
    ~WindowDC()
    {
        // The old font goes back before the release. The window's own font is not deleted, as it
        // still belongs to the window.
        if (m_hOldFont != nullptr)
            SelectObject(m_dc, m_hOldFont);
        ReleaseDC(m_hWnd, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    operator HDC() const { return m_dc; }

private:
    // Must stay declared before m_dc: members are initialized in this order, and GetDC reads
    // m_hWnd.
    HWND m_hWnd;
    HDC m_dc;
    HGDIOBJ m_hOldFont = nullptr;
};

}  // namespace

DWORD KorLocaleRules::FromResourceLocale(LPCSTR text)
{
    unsigned int value = 0;
    // Reads hexadecimal digits, so "00000409" gives 0x409, which is 1033.
    if (text == nullptr || sscanf(text, "%x", &value) != 1)
        return 0;
    return value;
}

DWORD KorLocaleRules::FromNtdllLanguages(const std::vector<LANGID>& languages, LANGID englishId, UINT ansiCodePage)
{
    DWORD result = englishId;
    bool foreign = false;
    // The last non-English entry wins: 0x409, 0x407, 0x40C gives 0x40C.
    for (LANGID language : languages) {
        if (PRIMARYLANGID(language) != LANG_ENGLISH) {
            result = language;
            foreign = true;
        }
    }
    if (foreign)
        return result;
    // Reached when the list is empty or wholly English. The Thai, Hebrew and Arabic code pages
    // then name the language, since such systems can carry English resources.
    switch (ansiCodePage) {
    case 874:
        return 0x41E;
    case 1255:
        return 0x40D;
    case 1256:
        return 0x401;
    default:
        return englishId;
    }
}

CString KorLocaleRules::WithoutRegion(const CString& name)
{
    // Starting at index 1 keeps a name that begins with a parenthesis from being cut to nothing.
    int paren = name.Find('(', 1);
    if (paren < 0)
        return name;
    CString cut = name.Left(paren);
    return cut.Trim();
}

DWORD CKORLocaleTool::GetUserUILanguage()
{
    typedef LANGID(WINAPI * GetUILanguageFn)();
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    // Looked up by name because older systems lack the export, and a static import would keep the
    // program from loading there.
    auto getUILanguage = kernel ? reinterpret_cast<GetUILanguageFn>(GetProcAddress(kernel, "GetUserDefaultUILanguage"))
                                : nullptr;
    if (getUILanguage != nullptr)
        return getUILanguage();

    if (!KorIsWindowsNT()) {
        DWORD language = FromRegistry();
        if (language != 0)
            return language;
    } else if (KorGetWindowsMajorVersion() <= 4) {
        std::vector<LANGID> languages;
        HMODULE ntdll = GetModuleHandleA("ntdll");
        // Type 16 is RT_VERSION and id 1 is the module's version block.
        if (ntdll != nullptr)
            EnumResourceLanguagesA(ntdll, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), CollectLanguage,
                                   reinterpret_cast<LONG_PTR>(&languages));
        // The value outlives the call: if a later enumeration finds nothing, the last language
        // seen serves as the English id.
        if (!languages.empty())
            g_enumeratedLanguage = languages.back();
        return KorLocaleRules::FromNtdllLanguages(languages, g_enumeratedLanguage, GetACP());
    }
    // Plain English without a sub-language, for Windows 9x without a usable registry value and for
    // newer NT systems without the export.
    return 9;
}

HRESULT CKORLocaleTool::GetLanguageName(LANGID language, CString& name)
{
    name.Empty();
    char text[256] = "";
    if (GetLocaleInfoA(MAKELCID(language, SORT_DEFAULT), LOCALE_SLANGUAGE, text, sizeof(text)) == 0)
        return TraceHResult("KORLocaleTool", 199, HRESULT_FROM_WIN32(GetLastError()));
    name = KorLocaleRules::WithoutRegion(text);
    return S_OK;
}

// The caller must pass exactly count arguments of type LPCSTR, as va_arg can't check them. A null
// text has width 0.
int KorGetMaxTextExtent(HWND hWnd, int count, ...)
{
    if (count <= 0)
        return 0;
    WindowDC dc(hWnd);
    int widest = 0;
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        int width = TextWidth(dc, va_arg(args, LPCSTR));
        if (width > widest)
            widest = width;
    }
    va_end(args);
    return widest;
}

int KorGetMaxTextExtentOfArray(HWND hWnd, const CStringArray& texts)
{
    if (texts.IsEmpty())
        return 0;
    WindowDC dc(hWnd);
    int widest = 0;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        int width = TextWidth(dc, texts[i]);
        if (width > widest)
            widest = width;
    }
    return widest;
}
