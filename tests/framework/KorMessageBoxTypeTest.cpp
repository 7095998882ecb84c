// What the message box makes of a type word, its captions and its sizing.
#include "KorMessageBoxType.h"

#include <gtest/gtest.h>

namespace {

// One type word with its expected decoding. The default is a zero-based position in the button
// list, not a command id.
struct TypeCase
{
    UINT type;
    std::vector<int> buttons;
    int defaultIndex;
    int checkKind;
};

TEST(KorMessageBoxType, DecodesButtonsDefaultAndCheckBox)
{
    // The default bits count from 0 in steps of 0x100, so 0x300 asks for index 3. With three
    // buttons that is out of range and falls back to 0; with the added Yes to All there are four,
    // and 3 stands. An extra button directly follows the one it extends. If both check box flags
    // are set, the ask kind wins.
    const TypeCase cases[] = {
        {MB_OK, {IDOK}, 0, KOR_CHECK_NONE},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, 1, KOR_CHECK_NONE},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, 2, KOR_CHECK_NONE},
        {MB_YESNOCANCEL | 0x300, {IDYES, IDNO, IDCANCEL}, 0, KOR_CHECK_NONE},
        {MB_YESNOCANCEL | 0x300 | KOR_MB_YESTOALL, {IDYES, KOR_IDYESTOALL, IDNO, IDCANCEL}, 3, KOR_CHECK_NONE},
        {MB_YESNO | KOR_MB_YESTOALL | KOR_MB_NOTOALL, {IDYES, KOR_IDYESTOALL, IDNO, KOR_IDNOTOALL}, 0, KOR_CHECK_NONE},
        {MB_RETRYCANCEL | KOR_MB_TELL_CHECKBOX, {IDRETRY, IDCANCEL}, 0, KOR_CHECK_TELL},
        {6 | KOR_MB_ASK_CHECKBOX | KOR_MB_TELL_CHECKBOX, {IDCANCEL, 10, 11}, 0, KOR_CHECK_ASK},
        {MB_OK | 0x600, {IDOK}, 0, KOR_CHECK_NONE},
    };
    for (const TypeCase& c : cases) {
        KorDecodedMessageBoxType decoded;
        // A refused type ends the test here, because the fields compared below mean something only
        // after a successful decoding.
        ASSERT_TRUE(KorDecodeMessageBoxType(c.type, decoded)) << std::hex << c.type;
        EXPECT_EQ(c.buttons, decoded.buttons) << std::hex << c.type;
        EXPECT_EQ(c.defaultIndex, decoded.nDefault) << std::hex << c.type;
        EXPECT_EQ(c.checkKind, decoded.nCheckKind) << std::hex << c.type;
    }
}

TEST(KorMessageBoxType, AnUnknownButtonSetIsRefused)
{
    KorDecodedMessageBoxType decoded;
    // The button set is in the low four bits and 6 is the last known value. An icon flag beside an
    // unknown set does not make it acceptable.
    EXPECT_FALSE(KorDecodeMessageBoxType(7, decoded));
    EXPECT_FALSE(KorDecodeMessageBoxType(0x0F | MB_ICONSTOP, decoded));
}

TEST(KorMessageBoxType, CancelAndOkAreKnown)
{
    KorDecodedMessageBoxType yesNo, okCancel;
    KorDecodeMessageBoxType(MB_YESNO, yesNo);
    KorDecodeMessageBoxType(MB_OKCANCEL, okCancel);
    // Yes/No offers neither answer, so both flags must be false; OK/Cancel sets both.
    EXPECT_FALSE(yesNo.bCancel);
    EXPECT_FALSE(yesNo.bOk);
    EXPECT_TRUE(okCancel.bCancel);
    EXPECT_TRUE(okCancel.bOk);
}

TEST(KorMessageBoxType, ABoxWithoutIconGetsTheIconOfItsButtonSet)
{
    // An icon is added only if the type has none: the question icon stays as it is, and set 6 gets
    // no icon at all. The UINT casts keep both sides of the comparison unsigned.
    EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONEXCLAMATION), KorAddDefaultIcon(MB_OKCANCEL));
    EXPECT_EQ(UINT(MB_ABORTRETRYIGNORE | MB_ICONSTOP), KorAddDefaultIcon(MB_ABORTRETRYIGNORE));
    EXPECT_EQ(UINT(MB_RETRYCANCEL | MB_ICONSTOP), KorAddDefaultIcon(MB_RETRYCANCEL));
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONINFORMATION), KorAddDefaultIcon(MB_YESNO));
    EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), KorAddDefaultIcon(MB_OK));
    EXPECT_EQ(UINT(6), KorAddDefaultIcon(6));
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), KorAddDefaultIcon(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(28060u, KorMessageBoxIconResource(MB_ICONSTOP));
    EXPECT_EQ(28062u, KorMessageBoxIconResource(MB_ICONQUESTION));
    EXPECT_EQ(28059u, KorMessageBoxIconResource(MB_ICONEXCLAMATION));
    EXPECT_EQ(28061u, KorMessageBoxIconResource(MB_ICONINFORMATION));
    EXPECT_EQ(0u, KorMessageBoxIconResource(0));
}

TEST(KorMessageBoxType, BuiltInCaptionsDifferFromTheStringTable)
{
    // The flag chooses between two sets of captions that place the access key differently, on Y or
    // on A for the same button. An id without a caption gives an empty string.
    EXPECT_EQ(CString("&Yes to All"), KorGetButtonCaption(true, KOR_IDYESTOALL));
    EXPECT_EQ(CString("Yes to &All"), KorGetButtonCaption(false, KOR_IDYESTOALL));
    EXPECT_EQ(CString("No to A&ll"), KorGetButtonCaption(false, KOR_IDNOTOALL));
    EXPECT_EQ(CString("&Try Again"), KorGetButtonCaption(false, 10));
    EXPECT_EQ(CString(), KorGetButtonCaption(true, 8));
    EXPECT_EQ(CString("Yes"), KorGetAnswerName(IDYES, true));
    EXPECT_EQ(CString("No to All"), KorGetAnswerName(KOR_IDNOTOALL, false));
    // 0 is no button id but stands for no stored answer, and it reads the same with either flag.
    EXPECT_EQ(CString("[Always Ask]"), KorGetAnswerName(0, true));
    EXPECT_EQ(CString("[Always Ask]"), KorGetAnswerName(0, false));
}

TEST(KorMessageBoxType, TheContentIsAsWideAsItsWidestPart)
{
    // A button row takes 6 plus 66 for each 60 wide button, so three need 204. Each case lets a
    // different argument be the largest.
    EXPECT_EQ(300, KorMessageBoxContentWidth(300, {60, 60}, 100, 120));
    EXPECT_EQ(6 + 66 + 66 + 66, KorMessageBoxContentWidth(100, {60, 60, 60}, 100, 120));
    EXPECT_EQ(250, KorMessageBoxContentWidth(100, {60}, 250, 120));
    EXPECT_EQ(260, KorMessageBoxContentWidth(100, {60}, 0, 260));
}

TEST(KorMessageBoxType, TheButtonRowIsCentredSixApart)
{
    // Two buttons with one gap take 60 + 6 + 60 = 126, so the first starts at (264 - 126) / 2 = 69
    // and the second 66 further on, at 135.
    EXPECT_EQ((std::vector<int>{69, 135}), KorCentreButtonRow({60, 60}, 264));
    EXPECT_EQ((std::vector<int>{20}), KorCentreButtonRow({60}, 100));
}

}  // namespace
