// The text of a value and the value of a text, by the value's type.
#include <BCGPropList.h>
#include <gtest/gtest.h>

namespace {

TEST(PropValueText, ValuesShowAsTextAndTextsReadBackByTheValuesType)
{
    struct Case
    {
        COleVariant value;
        const char* shown;
        const char* typed;
        BOOL read;
        const char* after;
    };
    // A text that does not fit the type is refused as a whole: "7a" does not become 7, and the
    // value stays 42. An empty text is refused for a number but is a valid string.
    const Case cases[] = {
        {COleVariant("Intro"), "Intro", "Outro", TRUE, "Outro"},
        {COleVariant(""), "", "", TRUE, ""},
        {COleVariant(42L), "42", "-7", TRUE, "-7"},
        {COleVariant(42L), "42", "7a", FALSE, "42"},
        {COleVariant(42L), "42", "", FALSE, "42"},
        {COleVariant(1L, VT_BOOL), "True", "False", TRUE, "False"},
        {COleVariant(0L, VT_BOOL), "False", "yes", FALSE, "False"},
    };
    for (const Case& c : cases) {
        CBCGProp prop("Row", c.value);
        EXPECT_EQ(CString(c.shown), prop.FormatProperty()) << c.shown;
        EXPECT_EQ(c.read, prop.TextToVar(c.typed)) << c.typed;
        EXPECT_EQ(CString(c.after), prop.FormatProperty()) << c.typed;
        // The type must survive the reading: "-7" typed into a long stays a long and does not
        // become a string.
        EXPECT_EQ(c.value.vt, prop.GetValue().vt) << c.typed;
    }
}

TEST(PropValueText, AValueListGroupShowsItsSubItemsValuesJoined)
{
    // The third argument makes the group a value list, which gives it a text of its own.
    CBCGProp size("Size", 0, TRUE);
    size.AddSubItem(new CBCGProp("Width", COleVariant(640L)));
    size.AddSubItem(new CBCGProp("Height", COleVariant(480L)));
    EXPECT_EQ(CString("640, 480"), size.FormatProperty());
}

}  // namespace
