/*
 * Provides the application object and, through a global test environment, a registry profile named
 * after the process id, which is deleted after the last test.
 */
#include "ControlsTestApp.h"

#include <gtest/gtest.h>

CControlsTestApp theApp;

namespace {

class ControlsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        theApp.SetRegistryKey("BravikTests");
        CString name;
        name.Format("Controls-%lu", GetCurrentProcessId());
        // MFC releases this name with free, so the old one is freed here and the new one comes
        // from _strdup.
        free(const_cast<char*>(theApp.m_pszProfileName));
        theApp.m_pszProfileName = _strdup(name);
    }
    void TearDown() override
    {
        CString key = CString("Software\\BravikTests\\") + theApp.m_pszProfileName;
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
    }
};

const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new ControlsTestEnvironment);

}  // namespace
