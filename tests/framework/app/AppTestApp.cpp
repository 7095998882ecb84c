/*
 * Runs the application's start-up once before the tests and its shutdown after them, so all tests
 * share one initialised theApp. Opened arguments and the state before the first idle call are kept
 * there for the tests to read.
 */
#include "AppTestApp.h"

#include "KorTrace.h"

#include <gtest/gtest.h>

CAppTestApp theApp;

CAppTestApp::CAppTestApp()
{
    m_nRegCompanyId = 2028;
    m_nRegProductId = 2027;
}

void CAppTestApp::OnOpenArgument(LPCSTR lpszArgument)
{
    // Stored before the callback runs, so the callback already sees this argument.
    openedArguments.push_back(lpszArgument);
    if (onOpen != nullptr)
        onOpen(*this);
}

namespace {

// Runs the start-up once before the tests and the application's end after them.
class StartupEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(theApp.InitApplication());
        // Both values must be taken before OnIdle, which may change them.
        theApp.deviceWindowBeforeIdle = theApp.m_DeviceChangeHandler.m_hWnd != nullptr;
        theApp.deviceSearchBeforeIdle = theApp.m_FindDevicesManager.GetTaskCount() != 0;
        theApp.OnIdle(0);
    }
    void TearDown() override
    {
        theApp.ExitInstance();
        EXPECT_EQ(nullptr, theApp.m_DeviceChangeHandler.m_hWnd);
        EXPECT_EQ(nullptr, g_KorTraceDumpContext.m_pFile);
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\BravikTests\\FrameworkAppTests");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\BravikTests\\FrameworkAppTests");
    }
};

// GoogleTest takes ownership of the environment, so nothing deletes it here.
const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new StartupEnvironment);

}  // namespace
