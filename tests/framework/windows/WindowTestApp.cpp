/*
 * Gives the window tests their application object, a message pump, and a global gtest environment
 * that points the profile at a test registry key and loads the visual manager's images before the
 * tests run, then deletes that key afterwards.
 */
#include "WindowTestApp.h"

#include <gtest/gtest.h>

CWindowTestApp theApp;

void PumpMessagesFor(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps past
    // zero.
    while (GetTickCount() - start < milliseconds) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

namespace {

class WindowTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        theApp.SetRegistryKey("BravikTests");
        theApp.m_strDisplayName = "Bravik Window Tests";
        CKORVisualManager* pManager = CKORVisualManager::GetInstance();
        pManager->m_BackgroundStyle.SetStandardGradient();
        pManager->LoadImages();
    }
    void TearDown() override
    {
        CString key = CString("Software\\BravikTests\\") + theApp.m_pszProfileName;
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
    }
};

const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new WindowTestEnvironment);

}  // namespace
