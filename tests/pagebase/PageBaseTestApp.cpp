// The application of the page base tests: a framework application with a
// main window of its own (hidden or shown by the tests) and no page host, so
// pages keep their default colours. Its profile lives under
// HKEY_CURRENT_USER\Software\BravikTests.
#include <KORVisualManager.h>
#include <KORWinApp.h>

#include <gtest/gtest.h>

CKORWinApp theApp;

namespace {

class PageBaseEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        theApp.SetRegistryKey("BravikTests");
        theApp.m_strDisplayName = "Bravik Page Base Tests";
        CKORVisualManager::GetInstance()->LoadImages();
        auto* pFrame = new CFrameWnd;
        ASSERT_TRUE(pFrame->Create(nullptr, "Page Base Tests"));
        theApp.m_pMainWnd = pFrame;
    }
    void TearDown() override
    {
        // The frame deletes itself when its window is destroyed.
        theApp.m_pMainWnd->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\BravikTests\\") + theApp.m_pszProfileName);
    }
};

const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new PageBaseEnvironment);

}  // namespace
