/*
 * Fills a combo box with the languages that the LANGUAGES text names and hands the user's pick
 * back through the caller's LanguageChoice. ShowLanguageDialog passes the address of that object
 * to LanguageDialogProc, which stores it in the dialog at WM_INITDIALOG and fetches it again on
 * OK. The dialog is modal, so the object outlives it. Each list item carries its language id as
 * item data, so the result depends neither on the displayed text nor on the position.
 */
#include "LanguageDialog.h"

#include "Messages.h"
#include "SetupIds.h"

#include <cstdio>

namespace {

// The order here is the order OfferedLanguages returns. The name for 1036 is split into two
// literals because a hex escape takes in all hex digits that follow, so the "a" would become part
// of it.
const OfferedLanguage kLanguages[] = {
    {1027, "catal\xE0 (catal\xE0)"},
    {1028, "Chinese"},
    {1029, "Czech"},
    {1030, "Dansk"},
    {1031, "Deutsch"},
    {1032, "Greek"},
    {1033, "English"},
    {1034, "Espa\xF1ol"},
    {1035, "Suomi"},
    {1036, "Fran\xE7"
           "ais"},
    {1038, "Magyarorsz\xE1g"},
    {1040, "Italiano"},
    {1041, "Japanese"},
    {1042, "Korean"},
    {1043, "Nederlands"},
    {1045, "Polski"},
    {1046, "Portugu\xEAs"},
    {1049, "Russian"},
    {1053, "Svenska"},
    {1055, "Turkish"},
    {1069, "Euskara"},
    {2052, "Chinese"},
    {2068, "Norsk"},
    {2070, "Serbian"},
    {3082, "Espa\xF1ol"},
};

void SetItemText(HWND dialog, int id, UINT stringId)
{
    SetDlgItemTextA(dialog, id, LoadSetupString(stringId).c_str());
}

void InitDialog(HWND dialog, LanguageChoice& choice)
{
    SetWindowTextA(dialog, LoadSetupString(IDS_CAPTION).c_str());
    SetItemText(dialog, IDC_LANGUAGE_PROMPT, IDS_CHOOSE_LANGUAGE);
    SetItemText(dialog, IDOK, IDS_OK);
    SetItemText(dialog, IDCANCEL, IDS_CANCEL);

    HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    int selected = 0;
    for (const OfferedLanguage& language : OfferedLanguages(choice.languagesText)) {
        // The returned index says where the item went. A sorting list may insert it anywhere, so
        // the id is attached by this index and not by a running count.
        LRESULT item = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language.name));
        SendMessageA(list, CB_SETITEMDATA, item, language.id);
    }
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    // The search waits until the list is full, because later insertions can shift earlier items.
    // Without a match the first item stays selected.
    for (LRESULT item = 0; item < count; ++item)
        if (SendMessageA(list, CB_GETITEMDATA, item, 0) == choice.languageId)
            selected = static_cast<int>(item);
    SendMessageA(list, CB_SETCURSEL, selected, 0);

    int x, y, width, height;
    // When the rectangle cannot be read, the dialog stays where the system put it.
    if (CenterOnWorkArea(dialog, x, y, width, height))
        MoveWindow(dialog, x, y, width, height, FALSE);

    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_SETUP));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void DestroyIcon(HWND dialog)
{
    if (HICON icon = reinterpret_cast<HICON>(SendMessageA(dialog, WM_SETICON, ICON_BIG, 0)))
        ::DestroyIcon(icon);
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, 0);
}

}  // namespace

std::vector<OfferedLanguage> OfferedLanguages(const std::string& languagesText)
{
    std::vector<OfferedLanguage> offered;
    for (const OfferedLanguage& language : kLanguages) {
        char id[8];
        std::snprintf(id, sizeof id, "%d", language.id);
        // The text is searched for each id in turn, so its separators and order do not matter:
        // "1033,1031" gives 1031, then 1033.
        if (languagesText.find(id) != std::string::npos)
            offered.push_back(language);
    }
    return offered;
}

bool ShowLanguageDialog(HINSTANCE instance, LanguageChoice& choice)
{
    // DialogBoxParamA returns the value given to EndDialog, or 0 or -1 when it fails, so a dialog
    // that could not be created counts as not confirmed.
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_LANGUAGE), nullptr, LanguageDialogProc,
                           reinterpret_cast<LPARAM>(&choice)) == IDOK;
}

INT_PTR CALLBACK LanguageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // Later messages do not bring the pointer along, so it must be stored now for the OK
        // button.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitDialog(dialog, *reinterpret_cast<LanguageChoice*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* choice = reinterpret_cast<LanguageChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
            HWND list = GetDlgItem(dialog, IDC_LANGUAGE_LIST);
            LRESULT item = SendMessageA(list, CB_GETCURSEL, 0, 0);
            // With nothing selected, for instance in an empty list, the preselected id is kept.
            if (item != CB_ERR)
                choice->languageId = static_cast<int>(SendMessageA(list, CB_GETITEMDATA, item, 0));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // The Esc key arrives here as well. The choice is left untouched.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        DestroyIcon(dialog);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_DESTROY:
        DestroyIcon(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

bool CenterOnWorkArea(HWND window, int& x, int& y, int& width, int& height)
{
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    RECT work;
    // Without a work area the whole primary screen is used.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // For a work area from 100 to 1920 and a width of 400, x is 100 + (1920 - 400 - 100) / 2 =
    // 810. A window wider than the area starts left of it: 1000 on 0 to 800 gives -100.
    x = work.left + (work.right - width - work.left) / 2;
    y = work.top + (work.bottom - height - work.top) / 2;
    return true;
}
