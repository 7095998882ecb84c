// An application for the radio dialogs' tests: its profile lives under a
// registry key of its own (removed when the test ends) and its message
// boxes are recorded and answered with OK at once. RunModal runs a dialog
// modally and drives it from inside its message loop.
#pragma once

#include <afxdisp.h>
#include <afxwin.h>
#include <gtest/gtest.h>

#include "support/ModalDialog.h"

#include <functional>
#include <vector>

class CRadioDialogTestApp : public CWinApp
{
public:
    CRadioDialogTestApp();
    ~CRadioDialogTestApp() override;

    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    std::vector<CString> m_messages;

private:
    CString m_strCompany;
};

class RadioDialogTest : public testing::Test
{
protected:
    CRadioDialogTestApp m_app;
};

// Clicks a button as the user does (BN_CLICKED reaches the dialog).
void ClickButton(CWnd& dialog, int nID);
CString ItemText(CWnd& dialog, int nID);
bool ItemEnabled(CWnd& dialog, int nID);
// A picker's time; an unset value when it holds none.
COleDateTime PickerTime(CWnd& dialog, int nID);
void SetPickerTime(CWnd& dialog, int nID, const COleDateTime& value);
