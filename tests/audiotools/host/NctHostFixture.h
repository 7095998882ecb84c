// A form with placeholder controls and the NCT fakes registered, for the
// tests of the control host and the visualisation panel.
#pragma once

#include <afxwin.h>

#include "FakeNctObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class NctTestApp : public CWinApp
{
public:
    NctTestApp();
    ~NctTestApp() override;

    CString m_strCompany;
};

class NctHostTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A hidden static control of the form.
    HWND AddPlaceholder(UINT nId, const RECT& rect);
    // A window's rectangle in the form's client coordinates.
    CRect PlaceOf(HWND hWnd) const;

    struct Ole
    {
        Ole() { ::OleInitialize(nullptr); }
        ~Ole() { ::OleUninitialize(); }
    } ole;
    NctFakes fakes;
    CWnd form;
};

extern NctTestApp theApp;

using Log = std::vector<std::string>;
