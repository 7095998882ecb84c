// The keys under which dialogs and controls remember their settings.
#include "ControlsTestApp.h"
#include "KorProfileKey.h"
#include "TestParent.h"

#include <gtest/gtest.h>

namespace {

// Checks how dialog, sub-dialog and control numbers become a section and entry name, then the
// helpers that supply those numbers from a dialog or a window. The last test writes a string
// through the application object and reads it back by its key, so the names are also proved in
// use.
struct KeyCase
{
    UINT dialog;
    UINT sub;
    UINT control;
    const char* entry;
};

// The sub number comes before the dialog number, and a number of 0 is left out. Any control number
// turns DLG into CTRL; all zeros give an empty entry. Numbers are upper-case hex with at least
// four digits: 28056 becomes 6D98, while 0x12345 keeps its five.
const KeyCase KEY_CASES[] = {
    {0x0086, 0, 0, "DLG_0086"},           {0x0086, 0, 0x03F2, "CTRL_0086_03F2"},
    {0x0086, 0x00A3, 0, "DLG_00A3_0086"}, {0x0086, 0x00A3, 0x03F2, "CTRL_00A3_0086_03F2"},
    {0, 0x00A3, 0, "DLG_00A3"},           {0, 0x00A3, 0x03F2, "CTRL_00A3_03F2"},
    {0, 0, 0x03F2, "CTRL_03F2"},          {0, 0, 0, ""},
    {28056, 0, 0xabcd, "CTRL_6D98_ABCD"}, {0x12345, 1, 0, "DLG_0001_12345"},
};

TEST(KorBuildProfileKey, EveryMixOfNumbersGivesItsEntryInTheMruSection)
{
    for (const KeyCase& c : KEY_CASES) {
        KorProfileKey key = KorBuildProfileKey(c.dialog, c.sub, c.control);
        EXPECT_EQ(CString("MRU"), key.section) << c.entry;
        EXPECT_EQ(CString(c.entry), key.entry) << c.dialog << " " << c.sub << " " << c.control;
    }
}

TEST(KorDialogProfileKey, TheFileChoosersFolderIsKeptUnderItsDialogNumber)
{
    // The chooser's own number is 28056, or 6D98 in hex; the argument goes in front as the sub
    // number, 163 as 00A3.
    EXPECT_EQ(CString("DLG_6D98"), KorDialogProfileKey(0).entry);
    EXPECT_EQ(CString("DLG_00A3_6D98"), KorDialogProfileKey(163).entry);
    EXPECT_EQ(CString("DLG_0136_6D98"), KorDialogProfileKey(310).entry);
}

TEST(KorControlProfileKey, TakesTheControlIdOfAWindowAndZeroOtherwise)
{
    CTestParent parent;
    CWnd control;
    ASSERT_TRUE(control.Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), &parent, 0x0456));
    EXPECT_EQ(CString("CTRL_0086_0456"), KorControlProfileKey(134, 0, &control).entry);
    EXPECT_EQ(CString("DLG_0086"), KorControlProfileKey(134, 0, nullptr).entry);
    // An object without a window has no control ID, so it is treated like the null pointer above
    // and gives a dialog key.
    CWnd notCreated;
    EXPECT_EQ(CString("DLG_0002_0086"), KorControlProfileKey(134, 2, &notCreated).entry);
}

TEST(KorGetProfileKeyString, ReadsTheStringThatTheApplicationWroteAtTheKey)
{
    KorProfileKey key = KorDialogProfileKey(163);
    // Read before the write, to show that an entry not yet stored gives an empty string.
    EXPECT_EQ(CString(), KorGetProfileKeyString(key));
    ASSERT_TRUE(theApp.WriteProfileString(key.section, key.entry, "C:\\Music"));
    EXPECT_EQ(CString("C:\\Music"), KorGetProfileKeyString(key));
    // A neighbouring number, 00A4 instead of 00A3, must not find the text just written.
    EXPECT_EQ(CString(), KorGetProfileKeyString(KorDialogProfileKey(164)));
}

}  // namespace
