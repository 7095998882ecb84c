// The web browser view's page set-up exchange, on keys of a test root under HKEY_CURRENT_USER.
#include "KorHtmlPageSetup.h"
#include "KorHtmlPageSetupFixture.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

namespace {

using Values = PageSetupKeys::Values;

// Plays through the exchange of page set-ups between a browser key, the program's key and a backup
// key, and compares whole keys after each step. Entering puts the program's values into the
// browser's key and sets a marker; leaving saves them for the program, brings the user's back and
// clears the marker. The tests also start from states left by an unfinished print, and from keys
// that do not exist.
const Values USER_SETUP = {
    {"header", "&w&bPage &p of &P"}, {"footer", "&u&b&d"}, {"margin_left", "0.750000"}, {"margin_top", "0.750000"}};
// Differs from the user's set-up on purpose: it has a printer, which the user lacks, and a footer
// that is present but empty.
const Values PROGRAM_SETUP = {{"header", "Bravik"},
                              {"footer", ""},
                              {"margin_left", "0.250000"},
                              {"margin_top", "0.500000"},
                              {"printer", "Program printer"}};

class KorHtmlPageSetupTest : public testing::Test
{
protected:
    // Declared before the set-up object, whose initialiser asks it for the key names.
    PageSetupKeys keys;
    CKorHtmlPageSetup setup{HKEY_CURRENT_USER, keys.BrowserKey(), keys.OwnKey()};
};

TEST_F(KorHtmlPageSetupTest, FirstUseCopiesTheTenStringValuesThatTheBrowserHas)
{
    // Nine strings; the tenth value, the printer, is written below as a number and must not be
    // copied. The font is a string but not one of the ten.
    const Values strings = {{"footer", "&u&b&d"},    {"header", "&w"},         {"margin_bottom", "0.7"},
                            {"margin_left", "0.75"}, {"margin_right", "0.75"}, {"margin_top", "0.7"},
                            {"orientation", "2"},    {"paper_size", "A4"},     {"paper_source", "Tray 1"}};
    keys.Write(keys.BrowserSetup(), strings);
    keys.WriteDword(keys.BrowserSetup(), "printer", 7);
    keys.Write(keys.BrowserSetup(), {{"font", "Arial"}});

    setup.InitialiseOnFirstUse();
    EXPECT_EQ(strings, keys.Read(keys.OwnSetup()));

    // Later constructions find the key and leave the program's set-up alone.
    keys.Write(keys.BrowserSetup(), {{"header", "changed later"}});
    // The second call must do nothing, or the changed header would show up in the program's key.
    setup.InitialiseOnFirstUse();
    EXPECT_EQ(strings, keys.Read(keys.OwnSetup()));
}

TEST_F(KorHtmlPageSetupTest, PrintingTwiceLeavesTheUsersSetUpAsItWas)
{
    keys.Write(keys.BrowserSetup(), USER_SETUP);
    keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    // The second round starts from what the first left behind, so a backup or marker that was not
    // put right would show there.
    for (int print = 0; print < 2; ++print) {
        EXPECT_EQ(S_OK, setup.Exchange(CKorHtmlPageSetup::enterProgramSetup));
        // Equal as a whole: none of the user's values shines through, and the empty footer is
        // carried over as an empty string.
        EXPECT_EQ(PROGRAM_SETUP, keys.Read(keys.BrowserSetup()));
        EXPECT_EQ(1u, keys.InEditMode());
        EXPECT_EQ(S_OK, setup.Exchange(CKorHtmlPageSetup::leaveProgramSetup));
        // The user had no printer value: the program's does not stay behind.
        EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup())) << print;
        EXPECT_EQ(PROGRAM_SETUP, keys.Read(keys.OwnSetup())) << print;
        EXPECT_EQ(0u, keys.InEditMode());
    }
}

TEST_F(KorHtmlPageSetupTest, AChangeMadeWhileTheProgramsSetUpIsInUseIsKeptForTheProgramOnly)
{
    keys.Write(keys.BrowserSetup(), USER_SETUP);
    keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    ASSERT_EQ(S_OK, setup.Exchange(CKorHtmlPageSetup::enterProgramSetup));
    // Replaces the header only; the other program values stay in the browser's key, as after a
    // change in the page set-up dialog.
    keys.Write(keys.BrowserSetup(), {{"header", "Changed in the dialog"}});
    ASSERT_EQ(S_OK, setup.Exchange(CKorHtmlPageSetup::leaveProgramSetup));

    // The whole program set-up is expected back with just this one value changed.
    Values changed = PROGRAM_SETUP;
    changed["header"] = "Changed in the dialog";
    EXPECT_EQ(changed, keys.Read(keys.OwnSetup()));
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup()));
}

TEST_F(KorHtmlPageSetupTest, AMarkerLeftByAnUnfinishedPrintKeepsTheBackupAndTheNextLeaveRestoresIt)
{
    keys.Write(keys.BackupSetup(), USER_SETUP);
    keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    keys.WriteDword(keys.OwnSetup(), CKorHtmlPageSetup::kInEditModeValue, 1);
    // The program's set-up was left in the browser's key.
    keys.Write(keys.BrowserSetup(), PROGRAM_SETUP);

    // S_FALSE because the marker is already set. The browser's key holds the program's values at
    // this moment, so a new backup would overwrite the only copy of the user's.
    EXPECT_EQ(S_FALSE, setup.Exchange(CKorHtmlPageSetup::enterProgramSetup));
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BackupSetup()));
    EXPECT_EQ(S_OK, setup.Exchange(CKorHtmlPageSetup::leaveProgramSetup));
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup()));
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BackupSetup()));
    EXPECT_EQ(0u, keys.InEditMode());
}

TEST_F(KorHtmlPageSetupTest, LeavingWithoutEnteringAndUnknownOperationsFail)
{
    keys.Write(keys.BrowserSetup(), USER_SETUP);
    keys.Write(keys.OwnSetup(), PROGRAM_SETUP);
    // No marker is set, so there is no backup to restore from; the failure must leave both keys
    // untouched, as checked below.
    EXPECT_EQ(E_FAIL, setup.Exchange(CKorHtmlPageSetup::leaveProgramSetup));
    EXPECT_EQ(E_FAIL, setup.Exchange(5));
    EXPECT_EQ(E_FAIL, setup.Exchange(-1));
    EXPECT_EQ(USER_SETUP, keys.Read(keys.BrowserSetup()));
    EXPECT_EQ(PROGRAM_SETUP, keys.Read(keys.OwnSetup()));
}

TEST_F(KorHtmlPageSetupTest, AMissingKeyIsTracedAndAnsweredAsItsError)
{
    // Has to exist before the call whose trace output it collects.
    TraceCapture trace;
    // Nothing was written to the test keys, so the browser's set-up cannot be opened and the
    // Windows error comes back as an HRESULT.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), setup.Exchange(CKorHtmlPageSetup::initialise));
    EXPECT_NE(std::string::npos, trace.Text().find("KORExtendedHtmlView")) << trace.Text();
    // Without the user's set-up there is nothing to back up: the program's is not entered.
    EXPECT_EQ(S_FALSE, setup.Exchange(CKorHtmlPageSetup::enterProgramSetup));
    // A marker set here would make the next leave restore a backup that was never made.
    EXPECT_EQ(0u, keys.InEditMode());
}

}  // namespace
