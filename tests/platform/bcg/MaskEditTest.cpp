// The masked edit: what each mask position takes, fixed template text, the
// valid characters, and erasing with Backspace and Delete.
#include <BCGMaskEdit.h>
#include <gtest/gtest.h>

namespace {

class MaskEdit : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &host, 1));
    }
    // Typed as WM_CHAR; '\b' is Backspace and '\x7f' a press of Delete.
    void Type(LPCSTR lpszText)
    {
        for (LPCSTR p = lpszText; *p != '\0'; ++p) {
            // Delete produces no WM_CHAR, so it has to be sent as a key press.
            if (*p == '\x7f')
                edit.SendMessage(WM_KEYDOWN, VK_DELETE, 1);
            else
                edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
        }
    }
    CString Shown() const
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    CWnd host;
    CBCGMaskEdit edit;
};

TEST_F(MaskEdit, TypedCharactersFillTheInputPositionsTheMaskAllows)
{
    struct Case
    {
        const char* mask;
        // Underscores mark the positions to fill. Other characters, such as the brackets, are
        // fixed text and stand opposite a space in the mask.
        const char* inputTemplate;
        const char* valid;
        const char* typed;
        // The whole window text, with fixed text and empty positions. The value next to it leaves
        // both out: "(030) 123" is shown for "030123".
        const char* shown;
        const char* value;
    };
    // A refused character does not move the caret: in "20a4" the 4 takes the third position,
    // giving "204_". Backspacing past the start is harmless, as the last case shows.
    const Case cases[] = {
        {"DDDD", "____", nullptr, "2024", "2024", "2024"},
        {"DDDD", "____", nullptr, "20a4", "204_", "204"},
        {"DDDD", "____", nullptr, "12345", "1234", "1234"},
        {" DDD  DDD", "(___) ___", nullptr, "0301234", "(030) 123", "030123"},
        {"dd", "__", nullptr, " 7", " 7", " 7"},
        {"CcAa", "____", nullptr, "x 9 ", "x 9 ", "x 9 "},
        {"CC", "__", nullptr, "a1b", "ab", "ab"},
        {"+DD", "___", nullptr, "-12", "-12", "-12"},
        {"**", "__", nullptr, "#!", "#!", "#!"},
        {"DDDD", "____", "01", "1201", "101_", "101"},
        {"DDDD", "____", nullptr, "123\b\b9", "19__", "19"},
        {"DDDD", "____", nullptr, "1234\b\b\b\b\b", "____", ""},
    };
    for (const Case& c : cases) {
        edit.EnableMask(c.mask, c.inputTemplate, '_', c.valid);
        // Empties the field and puts the caret at the start, because the same edit control serves
        // every case.
        edit.SetMaskedText("");
        edit.SetSel(0, 0);
        Type(c.typed);
        EXPECT_EQ(CString(c.shown), Shown()) << c.mask << " " << c.typed;
        EXPECT_EQ(CString(c.value), edit.GetMaskedText()) << c.mask << " " << c.typed;
    }
}

TEST_F(MaskEdit, AValuePutIntoTheTemplateKeepsWhatFits)
{
    edit.EnableMask(" DDD  DDD", "(___) ___");
    // The space and the x are skipped. The digits 0, 3, 0, 1, 2, 3 fill the six positions, and the
    // 4 finds no room.
    edit.SetMaskedText("030 12x34");
    EXPECT_EQ(CString("(030) 123"), Shown());
    edit.SetMaskedText("1");
    EXPECT_EQ(CString("(1__) ___"), Shown());
    // Delete empties the position at the caret; a selection is emptied as a whole.
    edit.SetMaskedText("555666");
    edit.SetSel(1, 1);
    // The digits behind the caret keep their places instead of moving up.
    Type("\x7f");
    EXPECT_EQ(CString("(_55) 666"), Shown());
    // Covers indices 2 to 7, so the digits at 2, 3, 6 and 7 go, the fixed text between them stays,
    // and the last 6 at index 8 survives.
    edit.SetSel(2, 8);
    Type("\x7f");
    EXPECT_EQ(CString("(___) __6"), Shown());
}

TEST_F(MaskEdit, WithoutAMaskOnlyTheValidCharactersAreTaken)
{
    edit.SetValidChars("abc");
    Type("abxcd");
    EXPECT_EQ(CString("abc"), Shown());
    edit.SetValidChars(nullptr);
    Type("xyz");
    EXPECT_EQ(CString("abcxyz"), edit.GetMaskedText());
    edit.EnableMask("DD", "__");
    edit.DisableMask();
    // The digit mask would refuse this character, so its arrival shows that the mask is off. The
    // earlier text has survived enabling and disabling it.
    Type("!");
    EXPECT_EQ(CString("abcxyz!"), Shown());
}

}  // namespace
