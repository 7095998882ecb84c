/*
 * Gives the tests an MFC application with a throwaway profile, and each test a hidden form to put
 * placeholders on.
 */
#include "NctHostFixture.h"

#include <shlwapi.h>

NctTestApp theApp;

NctTestApp::NctTestApp() : CWinApp("Bravik NCT Host Test")
{
    // Process id and tick count keep runs at the same time out of each other's profile.
    m_strCompany.Format("BravikNctHostTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
    SetRegistryKey(m_strCompany);
}

NctTestApp::~NctTestApp()
{
    // SetRegistryKey puts the profile under this key.
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_strCompany);
}

void NctHostTest::SetUp()
{
    ASSERT_TRUE(form.CreateEx(0, nullptr, "form", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
}

void NctHostTest::TearDown()
{
    // The form is missing when SetUp failed.
    if (form.GetSafeHwnd() != nullptr)
        form.DestroyWindow();
}

HWND NctHostTest::AddPlaceholder(UINT nId, const RECT& rect)
{
    return ::CreateWindowExA(0, "STATIC", "placeholder", WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                             rect.bottom - rect.top, form.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)),
                             nullptr, nullptr);
}

CRect NctHostTest::PlaceOf(HWND hWnd) const
{
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    form.ScreenToClient(&rect);
    return rect;
}
