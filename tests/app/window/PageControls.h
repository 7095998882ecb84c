// Test helper of the shell's window tests: a page's buttons and drop-downs
// driven as the user's clicks and choices reach the page.
#pragma once

#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline void PressPageButton(CWnd& page, int nID)
{
    page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(page.GetDlgItem(nID)->m_hWnd));
}

// A settings page's Undo (1016) and Apply (1093), which go together.
inline bool CanUndoAndApply(CWnd& page)
{
    const bool bUndo = page.GetDlgItem(1016)->IsWindowEnabled() != FALSE;
    EXPECT_EQ(bUndo, page.GetDlgItem(1093)->IsWindowEnabled() != FALSE);
    return bUndo;
}

inline CComboBox& PageCombo(CWnd& page, int nID)
{
    return *dynamic_cast<CComboBox*>(page.GetDlgItem(nID));
}

inline std::vector<std::string> ComboTexts(CWnd& page, int nID)
{
    std::vector<std::string> texts;
    for (int i = 0; i < PageCombo(page, nID).GetCount(); ++i) {
        CString text;
        PageCombo(page, nID).GetLBText(i, text);
        texts.emplace_back(text);
    }
    return texts;
}

// The selected entry's text; empty without a selection.
inline std::string ComboChoice(CWnd& page, int nID)
{
    CString text;
    const int nEntry = PageCombo(page, nID).GetCurSel();
    if (nEntry >= 0)
        PageCombo(page, nID).GetLBText(nEntry, text);
    return std::string(text);
}

inline void ChooseComboEntry(CWnd& page, int nID, int nEntry)
{
    ASSERT_NE(CB_ERR, PageCombo(page, nID).SetCurSel(nEntry)) << nID;
    page.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(PageCombo(page, nID).m_hWnd));
}

inline void ChooseComboEntry(CWnd& page, int nID, LPCSTR lpszEntry)
{
    ChooseComboEntry(page, nID, PageCombo(page, nID).FindStringExact(-1, lpszEntry));
}
