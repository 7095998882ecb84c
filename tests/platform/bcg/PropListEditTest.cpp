// Editing values in place: a click on a value opens the edit (or the list of
// options), Enter or a click elsewhere takes the value and reports it once,
// Escape (or a resize, in the test grid) drops it; masks and length limits
// hold what can be typed; disabled items cannot be edited.
#include "PropGridFixture.h"

#include <functional>

namespace {

TEST_F(PropGrid, AnEditEndsByItsGestureTakingOrDroppingTheText)
{
    // The group starts collapsed, and rows in a collapsed group have empty rectangles that cannot
    // be clicked.
    description->Expand(TRUE);
    struct Case
    {
        const char* gesture;
        std::function<void()> end;
        const char* value;
    };
    // An empty value marks a gesture that drops the text. The resize comes last because the grid
    // keeps its new size.
    const Case cases[] = {
        {"Enter", [&] { Key(InPlaceWindow("Edit"), VK_RETURN); }, "Queen"},
        {"click on another row", [&] { Click(naming->GetNameRect().CenterPoint()); }, "Queen"},
        {"Escape", [&] { Key(InPlaceWindow("Edit"), VK_ESCAPE); }, ""},
        {"resize", [&] { grid.SetWindowPos(nullptr, 0, 0, 380, 280, SWP_NOMOVE | SWP_NOZORDER); }, ""},
    };
    for (const Case& c : cases) {
        // Each round needs an empty value and empty records, or "Queen" from the round before
        // would count as unchanged.
        artist->SetValue(COleVariant(""));
        grid.changed.clear();
        owner.notices.clear();
        Click(artist->GetValueRect().CenterPoint());
        ASSERT_TRUE(artist->IsInPlaceEditing()) << c.gesture;
        const HWND edit = InPlaceWindow("Edit");
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(artist->InPlaceEdit()->m_hWnd, edit);
        Type(edit, "Queen");
        c.end();
        Pump();
        EXPECT_FALSE(artist->IsInPlaceEditing()) << c.gesture;
        EXPECT_EQ(nullptr, InPlaceWindow("Edit")) << c.gesture;
        EXPECT_EQ(CString(c.value), ValueOf(artist)) << c.gesture;
        const bool taken = *c.value != '\0';
        // The vector holds the item exactly once when the text is taken, so a second report would
        // fail here.
        EXPECT_EQ(taken ? std::vector<CBCGProp*>{artist} : std::vector<CBCGProp*>{}, grid.changed) << c.gesture;
        ASSERT_EQ(taken ? 1u : 0u, owner.notices.size()) << c.gesture;
        if (taken) {
            EXPECT_EQ(static_cast<WPARAM>(kGridId), owner.notices[0].first);
            EXPECT_EQ(artist, owner.notices[0].second);
        }
    }
}

TEST_F(PropGrid, AnUnchangedTextIsNotReported)
{
    Click(naming->GetValueRect().CenterPoint());
    // Enter closes the list with the first option still chosen, the same as the current value, so
    // neither the grid nor the owner hears of a change.
    Key(InPlaceWindow("ComboBox"), VK_RETURN);
    Pump();
    EXPECT_FALSE(naming->IsInPlaceEditing());
    EXPECT_TRUE(grid.changed.empty());
    EXPECT_TRUE(owner.notices.empty());
}

TEST_F(PropGrid, OptionsWithoutFreeTypingAreChosenFromADropDownList)
{
    Click(naming->GetValueRect().CenterPoint());
    ASSERT_TRUE(naming->IsInPlaceEditing());
    EXPECT_EQ(nullptr, InPlaceWindow("Edit"));
    // FromHandle gives a temporary wrapper, or null for a null handle, which the next check
    // catches. The wrapper must not be kept beyond this test.
    CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(InPlaceWindow("ComboBox")));
    ASSERT_NE(nullptr, combo);
    // The low two bits hold the kind of combo box; the value 3 is a list without free typing.
    EXPECT_EQ(CBS_DROPDOWNLIST, combo->GetStyle() & 3);
    ASSERT_EQ(3, combo->GetCount());
    EXPECT_EQ(0, combo->GetCurSel());
    CString option;
    combo->GetLBText(2, option);
    EXPECT_EQ(CString("Album"), option);

    // Escape leaves the value; a choice by the keys is taken once.
    Key(combo->m_hWnd, VK_ESCAPE);
    Pump();
    EXPECT_FALSE(naming->IsInPlaceEditing());
    EXPECT_EQ(CString("Artist\\Album"), ValueOf(naming));
    EXPECT_TRUE(owner.notices.empty());

    Click(naming->GetValueRect().CenterPoint());
    const HWND list = InPlaceWindow("ComboBox");
    ASSERT_NE(nullptr, list);
    // Down moves from option 0 to option 1, which is "Album\Artist"; Enter then takes it.
    Key(list, VK_DOWN);
    Key(list, VK_RETURN);
    Pump();
    EXPECT_FALSE(naming->IsInPlaceEditing());
    EXPECT_EQ(nullptr, InPlaceWindow("ComboBox"));
    EXPECT_EQ(CString("Album\\Artist"), ValueOf(naming));
    EXPECT_EQ(std::vector<CBCGProp*>{naming}, grid.changed);
    ASSERT_EQ(1u, owner.notices.size());
    EXPECT_EQ(naming, owner.notices[0].second);
}

TEST_F(PropGrid, TheYearMaskTakesFourDigitsOnly)
{
    description->Expand(TRUE);
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* value;
    };
    // In "20a4" the letter is refused and the 4 takes the third place, so the edit shows "204_"
    // and the value drops the placeholder. A fifth digit finds no place, and a lone "x" leaves the
    // old year untouched.
    const Case cases[] = {
        {"2024", "2024", "2024"},
        {"20a4", "204_", "204"},
        {"12345", "1234", "1234"},
        {"x", "1999", "1999"},
    };
    for (const Case& c : cases) {
        // Puts the old year back, since each row ends by taking its text.
        year->SetValue(COleVariant("1999"));
        Click(year->GetValueRect().CenterPoint());
        const HWND edit = InPlaceWindow("Edit");
        ASSERT_NE(nullptr, edit) << c.typed;
        Type(edit, c.typed);
        char shown[16] = {};
        ::GetWindowTextA(edit, shown, sizeof(shown));
        EXPECT_STREQ(c.shown, shown) << c.typed;
        Key(edit, VK_RETURN);
        EXPECT_EQ(CString(c.value), ValueOf(year)) << c.typed;
    }
}

TEST_F(PropGrid, ALimitedEditCutsWhatIsTypedAtItsLength)
{
    description->Expand(TRUE);
    Click(artist->GetValueRect().CenterPoint());
    Type(InPlaceWindow("Edit"), "Freddie");
    Key(InPlaceWindow("Edit"), VK_RETURN);
    // The fixture limits this item to 5 characters, so the last two of the seven typed are lost.
    EXPECT_EQ(CString("Fredd"), ValueOf(artist));
}

TEST_F(PropGrid, ADisabledItemOpensNoEditor)
{
    description->Expand(TRUE);
    Click(titleRow->GetValueRect().CenterPoint());
    // A disabled item can still be selected, so the Enter and F4 that follow do reach it and must
    // be refused.
    EXPECT_EQ(titleRow, grid.GetCurSel());
    Key(grid.m_hWnd, VK_RETURN);
    Key(grid.m_hWnd, VK_F4);
    EXPECT_FALSE(titleRow->IsInPlaceEditing());
    EXPECT_EQ(nullptr, InPlaceWindow("Edit"));

    // Enabled again, it edits.
    titleRow->Enable(TRUE);
    // The item is still selected, so F4 alone is enough to open the edit.
    Key(grid.m_hWnd, VK_F4);
    EXPECT_TRUE(titleRow->IsInPlaceEditing());
}

TEST_F(PropGrid, ANumberThatDoesNotReadKeepsTheEditOpen)
{
    second->Expand(TRUE);
    Click(count->GetValueRect().CenterPoint());
    const HWND edit = InPlaceWindow("Edit");
    ASSERT_NE(nullptr, edit);
    Type(edit, "1x");
    Key(edit, VK_RETURN);
    EXPECT_TRUE(count->IsInPlaceEditing());
    // The refused text must leave the old number in place while the edit waits for a correction.
    EXPECT_EQ(3, count->GetValue().lVal);
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    // The whole text was selected just before, so "12" replaces what was refused instead of being
    // added to it.
    Type(edit, "12");
    Key(edit, VK_RETURN);
    EXPECT_FALSE(count->IsInPlaceEditing());
    // The value must remain a long and not become the typed string; lVal is meaningful only for
    // this type.
    EXPECT_EQ(VT_I4, count->GetValue().vt);
    EXPECT_EQ(12, count->GetValue().lVal);
}

}  // namespace
