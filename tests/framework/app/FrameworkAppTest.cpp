// What the framework application adds after its start-up: the visual
// manager, remembered message-box answers and the splash of a repeated start.
#include "AppTestApp.h"
#include "KORVisualManager.h"
#include "KorSharedMem.h"
#include "KorSplashWnd.h"
#include "res/TestResourceIds.h"

#include "TraceCapture.h"

#include <gtest/gtest.h>

namespace {

const int MESSAGE = 30219;

// A repeated start-up as the first start of this process would run it.
BOOL StartAgain()
{
    // Slot 1 is emptied because a "close" left there by another test would end the start.
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    if (block != nullptr)
        block->arguments[1][0] = '\0';
    // Set anew for each start, since a command line parsed earlier may have left it FALSE.
    theApp.m_cmdInfo.m_bShowSplash = TRUE;
    return theApp.InitApplication();
}

TEST(FrameworkApplication, TheStartUpMakesTheFrameworksVisualManagerCurrent)
{
    auto* pManager = dynamic_cast<CKORVisualManager*>(CBCGVisualManager::GetInstance());
    ASSERT_NE(nullptr, pManager);
    EXPECT_EQ(4, pManager->m_Images.GetImageCount());
}

TEST(FrameworkApplication, ARememberedAnswerIsReadFromAndWrittenToTheProfile)
{
    // Registering reads the profile, so the answer has to be written before it.
    theApp.WriteProfileInt("MessageBoxes", "30219", IDNO);
    theApp.RegisterRememberedAnswer(MESSAGE);
    RememberedAnswer* pRecord = theApp.FindRememberedAnswer(MESSAGE);
    ASSERT_NE(nullptr, pRecord);
    EXPECT_EQ(IDNO, pRecord->nAnswer);
    EXPECT_EQ(0x22000030u, pRecord->dwFlags);
    EXPECT_EQ(CString("OLE initialization failed.  Make sure that the OLE libraries are the correct version."),
              pRecord->strText);
    // A second registration changes nothing.
    theApp.WriteProfileInt("MessageBoxes", "30219", IDYES);
    theApp.RegisterRememberedAnswer(MESSAGE);
    // The profile says IDYES by now, but the record keeps the IDNO that it read at its first
    // registration.
    EXPECT_EQ(IDNO, theApp.FindRememberedAnswer(MESSAGE)->nAnswer);

    EXPECT_TRUE(theApp.SetRememberedAnswer(MESSAGE, 0));
    // No record was registered under 4711, so there is nothing to set and the call answers FALSE.
    EXPECT_FALSE(theApp.SetRememberedAnswer(4711, IDYES));
    theApp.SaveRememberedAnswers();
    // Saving writes the answers out and drops the records, so a message must be registered again
    // before its answer can be used.
    EXPECT_EQ(nullptr, theApp.FindRememberedAnswer(MESSAGE));
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(0u, theApp.GetProfileInt("MessageBoxes", "30219", -1));
}

TEST(FrameworkApplication, ARememberedAnswerIsReturnedWithoutABox)
{
    TraceCapture trace;
    theApp.WriteProfileInt("MessageBoxes", "30219", IDYES);
    theApp.RegisterRememberedAnswer(MESSAGE);
    EXPECT_EQ(IDYES, AfxMessageBox(MESSAGE, MB_YESNO));
    std::string text = trace.Text();
    EXPECT_NE(std::string::npos,
              text.find("CKorMessageBox AUTO-Answer for 30219 'OLE initialization failed.  Make sure "
                        "that the OLE libraries are the correct version.': 'Yes' (Default would be 'OK')"))
        << text;
    // Drops the record again, so that a later test does not get this answer for the message.
    theApp.SaveRememberedAnswers();
}

TEST(FrameworkApplication, AnUnknownButtonSetAnswersCancelWithoutABox)
{
    // The low four bits of the style choose the button set, and 0x0F is none of the defined ones.
    // A box that did appear would hold up the run until somebody closed it.
    EXPECT_EQ(IDCANCEL, AfxMessageBox("Never shown", 0x0F));
}

TEST(FrameworkApplication, ARepeatedStartWithASplashBitmapStartsTheSplashThread)
{
    theApp.m_nSplashBitmapId = IDB_TEST_SPLASH;
    theApp.m_bSplashVisible = false;
    ASSERT_TRUE(StartAgain());
    ASSERT_NE(nullptr, theApp.m_pSplashThread);
    EXPECT_EQ(RUNTIME_CLASS(CKORSplashWnd), theApp.m_pSplashThread->m_pWndClass);
    // Closing also clears the thread pointer, which the next test expects to be null after a start
    // without a splash.
    theApp.CloseSplash();
    EXPECT_EQ(nullptr, theApp.m_pSplashThread);
}

TEST(FrameworkApplication, TheSplashProfileSwitchSuppressesTheSplash)
{
    theApp.WriteProfileInt("Settings", "Splash", 0);
    theApp.m_nSplashBitmapId = IDB_TEST_SPLASH;
    ASSERT_TRUE(StartAgain());
    EXPECT_EQ(nullptr, theApp.m_pSplashThread);
    // The suppressed start resets the bitmap id as well, so a later start needs it set again.
    EXPECT_EQ(0u, theApp.m_nSplashBitmapId);
    theApp.WriteProfileInt("Settings", "Splash", 1);
}

}  // namespace
