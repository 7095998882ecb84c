// Every dialog template of the program made into a window with all its
// controls shown and enabled: Tab reaches the controls in reading order (top
// to bottom, left to right, labels skipped, a group of radio buttons once)
// unless the table below gives the order of a template that reads a group
// column-wise; no two controls of one template share a mnemonic, and a
// label's mnemonic moves to the control it labels.
#include <ConvertFormResource.h>

#include "TabOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

BOOL CALLBACK CollectTemplate(HMODULE, LPCSTR, LPSTR lpszName, LONG_PTR lParam)
{
    if (IS_INTRESOURCE(lpszName))
        reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(
            static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpszName)));
    return TRUE;
}

std::vector<WORD> DialogTemplates()
{
    std::vector<WORD> ids;
    ::EnumResourceNamesA(nullptr, MAKEINTRESOURCEA(5), CollectTemplate, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// The template as a window of its own, every control shown and enabled.
class TemplateWindow
{
public:
    explicit TemplateWindow(WORD nID)
    {
        m_hHost = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 800, 800, nullptr, nullptr, nullptr, nullptr);
        const HRSRC hResource = ::FindResourceA(nullptr, MAKEINTRESOURCEA(nID), MAKEINTRESOURCEA(5));
        const auto* pTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(nullptr, hResource)));
        m_hDialog = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), pTemplate, m_hHost, PlainDialogProc, 0);
        for (HWND h = ::GetWindow(m_hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            ::ShowWindow(h, SW_SHOWNA);
            ::EnableWindow(h, TRUE);
        }
    }
    ~TemplateWindow()
    {
        if (m_hDialog != nullptr)
            ::DestroyWindow(m_hDialog);
        ::DestroyWindow(m_hHost);
    }
    TemplateWindow(const TemplateWindow&) = delete;
    TemplateWindow& operator=(const TemplateWindow&) = delete;

    HWND m_hHost = nullptr;
    HWND m_hDialog = nullptr;
};

// The letter after the single "&" of a control's text, lower case; 0 for none.
char Mnemonic(HWND hControl)
{
    char text[256] = {};
    ::GetWindowTextA(hControl, text, sizeof(text));
    const std::string label(text);
    for (size_t i = label.find('&'); i != std::string::npos && i + 1 < label.size(); i = label.find('&', i + 2)) {
        if (label[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

// The ids ordered by rows (tops within a row's slack) and, in a row, by left.
std::vector<int> ReadingOrder(HWND hDialog, std::vector<int> ids)
{
    const int nRowSlack = 6;
    auto rectOf = [hDialog](int nID) {
        RECT rect = {};
        ::GetWindowRect(::GetDlgItem(hDialog, nID), &rect);
        return rect;
    };
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return rectOf(a).top < rectOf(b).top; });
    std::vector<int> ordered;
    for (size_t nRow = 0; nRow < ids.size();) {
        size_t nEnd = nRow;
        while (nEnd < ids.size() && rectOf(ids[nEnd]).top - rectOf(ids[nRow]).top < nRowSlack)
            ++nEnd;
        std::vector<int> row(ids.begin() + static_cast<std::ptrdiff_t>(nRow),
                             ids.begin() + static_cast<std::ptrdiff_t>(nEnd));
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return rectOf(a).left < rectOf(b).left; });
        ordered.insert(ordered.end(), row.begin(), row.end());
        nRow = nEnd;
    }
    return ordered;
}

// Templates whose groups read column-wise: their Tab order as it is meant.
const std::map<WORD, std::vector<int>>& ColumnWiseTemplates()
{
    // The audio conversion page: the format column, then its settings
    // column (the quality edit in the maximum bit rate's place), then the
    // sound effects column over the lower settings.
    static const std::map<WORD, std::vector<int>> table = {
        {IDD_CONVERT_FORM,
         {IDC_CONVERT_AUDIO_LIST, IDC_CONVERT_AUDIO_DELETE_SOURCE, IDC_CONVERT_AUDIO_FOLDER,
          IDC_CONVERT_AUDIO_SAVE_TO_SOURCE, IDC_CONVERT_AUDIO_ITUNES, IDC_CONVERT_AUDIO_MP2, IDC_CONVERT_AUDIO_CHANNELS,
          IDC_CONVERT_AUDIO_FREQUENCY, IDC_CONVERT_AUDIO_BITRATE, IDC_CONVERT_AUDIO_MINIMUM, IDC_CONVERT_AUDIO_MAXIMUM,
          IDC_CONVERT_AUDIO_QUALITY, IDC_CONVERT_AUDIO_EQUALIZER_SETTINGS, IDC_CONVERT_AUDIO_NORMALIZE,
          IDC_CONVERT_AUDIO_USE_EQUALIZER, IDC_CONVERT_AUDIO_START}},
    };
    return table;
}

}  // namespace

TEST(DialogTemplateKeys, TabReadsEveryTemplateInOrder)
{
    const std::vector<WORD> templates = DialogTemplates();
    ASSERT_GE(templates.size(), 30u);
    for (WORD nID : templates) {
        TemplateWindow window(nID);
        ASSERT_NE(nullptr, window.m_hDialog) << "template " << nID;
        const std::vector<int> order = TabOrder(*CWnd::FromHandle(window.m_hDialog));
        const auto exception = ColumnWiseTemplates().find(nID);
        if (exception != ColumnWiseTemplates().end())
            EXPECT_EQ(exception->second, order) << "template " << nID;
        else
            EXPECT_EQ(ReadingOrder(window.m_hDialog, order), order) << "template " << nID;
        // Tab enters a group of radio buttons once; the arrows move inside it.
        auto isRadio = [&window](int nCtrl) {
            return (::SendDlgItemMessageA(window.m_hDialog, nCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
        };
        for (size_t i = 1; i < order.size(); ++i) {
            const bool bNewGroup = (::GetWindowLongA(::GetDlgItem(window.m_hDialog, order[i]), GWL_STYLE) & WS_GROUP) !=
                                   0;
            EXPECT_FALSE(isRadio(order[i - 1]) && isRadio(order[i]) && !bNewGroup)
                << "template " << nID << ": Tab stops at " << order[i - 1] << " and " << order[i] << " of one group";
        }
    }
}

TEST(DialogTemplateKeys, TabReachesEveryControlTheUserWorks)
{
    for (WORD nID : DialogTemplates()) {
        TemplateWindow window(nID);
        ASSERT_NE(nullptr, window.m_hDialog) << "template " << nID;
        for (HWND h = ::GetWindow(window.m_hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const LRESULT code = ::SendMessageA(h, WM_GETDLGCODE, 0, 0);
            const LONG style = ::GetWindowLongA(h, GWL_STYLE);
            // Labels, frames and pictures take no input; a radio button is
            // reached through the first of its group.
            const bool bInput = (code & (DLGC_STATIC | DLGC_RADIOBUTTON)) == 0 && (style & BS_TYPEMASK) != BS_GROUPBOX;
            char className[64] = {};
            ::GetClassNameA(h, className, sizeof(className));
            const bool bPassive = std::string(className) == "msctls_progress32" ||
                                  std::string(className) == "msctls_updown32";
            if (bInput && !bPassive) {
                EXPECT_NE(0, style & WS_TABSTOP)
                    << "template " << nID << ": " << ::GetDlgCtrlID(h) << " (" << className << ")";
            }
        }
    }
}

TEST(DialogTemplateKeys, NoTwoControlsOfATemplateShareAMnemonic)
{
    for (WORD nID : DialogTemplates()) {
        TemplateWindow window(nID);
        ASSERT_NE(nullptr, window.m_hDialog) << "template " << nID;
        std::map<char, int> owners;
        for (HWND h = ::GetWindow(window.m_hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const char letter = Mnemonic(h);
            if (letter == 0)
                continue;
            const auto [owner, bNew] = owners.emplace(letter, ::GetDlgCtrlID(h));
            EXPECT_TRUE(bNew) << "template " << nID << ": '" << letter << "' of " << ::GetDlgCtrlID(h) << " and "
                              << owner->second;
        }
    }
}

TEST(DialogTemplateKeys, AltWithALabelsLetterMovesToTheControlAfterIt)
{
    for (WORD nID : DialogTemplates()) {
        TemplateWindow window(nID);
        ASSERT_NE(nullptr, window.m_hDialog) << "template " << nID;
        ::ShowWindow(window.m_hHost, SW_SHOWNA);
        ::ShowWindow(window.m_hDialog, SW_SHOWNA);
        for (HWND h = ::GetWindow(window.m_hDialog, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const char letter = Mnemonic(h);
            if (letter == 0 || (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) == 0)
                continue;
            ::SetFocus(::GetNextDlgTabItem(window.m_hDialog, nullptr, FALSE));
            MSG msg = {::GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 0x20000001, 0, {}};
            ::IsDialogMessageA(window.m_hDialog, &msg);
            EXPECT_EQ(::GetWindow(h, GW_HWNDNEXT), ::GetFocus())
                << "template " << nID << ": '" << letter << "' of label " << ::GetDlgCtrlID(h);
        }
    }
}
