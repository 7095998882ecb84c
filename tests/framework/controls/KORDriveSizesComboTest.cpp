// The size chooser: the list from the string table and the custom size
// typed into its editor, driven by keys.
#include "KORDriveSizesCombo.h"
#include "ChooserTestParent.h"
#include "SizeEditorWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const UINT COMBO_ID = CHOOSER_ID;
// The string that holds the list of sizes. Passing 0 instead makes FillSizes keep the entries that
// the combo already has.
const UINT SIZE_LIST = 2393;
const LONGLONG MB = 1048576;

void PumpPending()
{
    MSG msg;
    // Runs until the queue is empty and does not block. TranslateMessage posts the character for a
    // key press back to the queue, so the same loop delivers it as well.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Keys as the keyboard delivers them (with NumLock on): posted to the focus, then translated.
void Type(const std::vector<WPARAM>& keys)
{
    BYTE state[256];
    GetKeyboardState(state);
    // The low bit of a key's state is its toggle, here NumLock switched on.
    state[VK_NUMLOCK] |= 1;
    SetKeyboardState(state);
    // The focus is looked up for each key, since a key such as Enter closes the editor. Pumping
    // after each one keeps the characters in order.
    for (WPARAM key : keys) {
        ::PostMessageA(::GetFocus(), WM_KEYDOWN, key, 1);
        PumpPending();
    }
}

class DriveSizesCombo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 210, 300),
                                 &parent, COMBO_ID));
        parent.ShowWindow(SW_SHOW);
    }
    CString Text(int index) const { return EntryText(combo, index); }
    // Selects the entry by keys: down from the current one, or End for the last.
    void ChooseWithKeys(WPARAM key)
    {
        combo.SetFocus();
        combo.SendMessage(WM_KEYDOWN, key, 0);
        PumpPending();
    }

    CChooserTestParent parent;
    CKORDriveSizesCombo combo;
};

TEST_F(DriveSizesCombo, FillsTheListFromTheStringTableAndChoosesTheCustomSizesEntry)
{
    // The custom size picks the entry: 0 chooses the first, a size found in the list chooses its
    // entry there, and another chooses the custom one. The label takes the largest unit that
    // divides the size evenly: 4650000384 is no whole number of MB but exactly 4541016 kB.
    const struct
    {
        LONGLONG custom;
        int selection;
        LONGLONG selectedSize;
        const char* lastText;
    } cases[] = {
        {0, 0, 8560000000LL, "Custom (0 MB)"},
        {4650000384LL, 1, 4650000384LL, "Custom (4541016 kB)"},
        {700 * MB, 10, 700 * MB, "Custom (700 MB)"},
        {5 * 1024 * MB, 10, 5 * 1024 * MB, "Custom (5 GB)"},
    };
    for (const auto& c : cases) {
        combo.FillSizes(SIZE_LIST, c.custom);
        // Ten listed sizes and the custom entry. The count holds for each round on the same combo,
        // so a refill replaces the old entries.
        EXPECT_EQ(11, combo.GetCount()) << c.custom;
        EXPECT_EQ(CString("DVD+R DL (8.5 GB)"), Text(0));
        EXPECT_EQ(CString("32 MB"), Text(9));
        EXPECT_EQ(CString(c.lastText), Text(10)) << c.custom;
        EXPECT_EQ(c.selection, combo.GetCurSel()) << c.custom;
        EXPECT_EQ(c.selectedSize, combo.GetSelectedSize()) << c.custom;
    }
}

TEST_F(DriveSizesCombo, WithoutAStringIdTheCustomSizeIsAppendedInMegabytes)
{
    // The item data counts megabytes here.
    combo.SetItemData(combo.AddString("CD (700 MB)"), 700);
    combo.FillSizes(0, 1536 * MB);
    ASSERT_EQ(2, combo.GetCount());
    EXPECT_EQ(CString("Custom (1536 MB)"), Text(1));
    EXPECT_EQ(1536u, combo.GetItemData(1));
    EXPECT_EQ(0, combo.GetCurSel());
    // Without a string id the selected size is the plain item data, 700, whereas entries from the
    // string table answer in bytes.
    EXPECT_EQ(700, combo.GetSelectedSize());
}

TEST_F(DriveSizesCombo, AChoiceOtherThanCustomIsKeptWithoutOpeningTheEditor)
{
    combo.FillSizes(SIZE_LIST, 0);
    ChooseWithKeys(VK_DOWN);
    EXPECT_EQ(1, combo.GetCurSel());
    // Only the custom entry opens the editor; stepping onto a listed size must not.
    EXPECT_EQ(nullptr, FindSizeEditor());
    // The parent learns of sizes through the size message only.
    EXPECT_EQ(0, parent.selectionChanges);
    EXPECT_TRUE(parent.sizeChanges.empty());
}

TEST_F(DriveSizesCombo, TheEditorOpensOverTheComboWithTheUnitsAndTheFocusInItsValueField)
{
    combo.FillSizes(SIZE_LIST, 0);
    ChooseWithKeys(VK_END);
    HWND hEditor = FindSizeEditor();
    ASSERT_NE(nullptr, hEditor);
    CRect comboRect, editorRect;
    combo.GetWindowRect(&comboRect);
    GetWindowRect(hEditor, &editorRect);
    EXPECT_EQ(comboRect, editorRect);
    EXPECT_TRUE(GetWindowLongA(hEditor, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // The editor's unit list has the control id 1126, its value field 1125.
    HWND hUnits = GetDlgItem(hEditor, 1126);
    ASSERT_NE(nullptr, hUnits);
    EXPECT_EQ(4, SendMessageA(hUnits, CB_GETCOUNT, 0, 0));
    char unit[8] = "";
    GetWindowTextA(hUnits, unit, sizeof(unit));
    EXPECT_STREQ("MB", unit);
    EXPECT_TRUE(IsWindowEnabled(hUnits));
    // The focus sits in a window inside the value control, not in the control itself, hence
    // IsChild.
    EXPECT_TRUE(IsChild(GetDlgItem(hEditor, 1125), GetFocus()));
}

TEST_F(DriveSizesCombo, TheTypedSizeBecomesTheCustomEntryOnEnterAndEscKeepsThePreviousChoice)
{
    // Characters that are no digits are dropped, so the second case still reads 700. Esc, an empty
    // value and an overflow fall back to entry 1: eleven nines in GB are about 1.07e20 bytes,
    // beyond the 9.2e18 that a LONGLONG holds.
    const struct
    {
        // -1 leaves the unit open, starting at MB; 1 fixes it to kB and 3 to GB.
        int fixedUnit;
        std::vector<WPARAM> keys;
        int selection;
        LONGLONG size;
        const char* lastText;
    } cases[] = {
        {-1, {'7', '0', '0', VK_RETURN}, 10, 700 * MB, "Custom (700 MB)"},
        {-1, {'7', 'X', VK_SPACE, VK_OEM_PERIOD, '0', VK_SUBTRACT, '0', VK_RETURN}, 10, 700 * MB, "Custom (700 MB)"},
        {-1, {'9', VK_BACK, '5', VK_RETURN}, 10, 5 * MB, "Custom (5 MB)"},
        {1, {VK_NUMPAD1, VK_NUMPAD5, VK_NUMPAD3, VK_NUMPAD6, VK_RETURN}, 10, 1536 * 1024, "Custom (1536 kB)"},
        {3, {'4', VK_RETURN}, 10, 4096 * MB, "Custom (4 GB)"},
        {-1, {'5', VK_ESCAPE}, 1, 4650000384LL, "Custom (0 MB)"},
        {-1, {VK_RETURN}, 1, 4650000384LL, "Custom (0 MB)"},
        {3, {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', VK_RETURN}, 1, 4650000384LL, "Custom (0 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.fixedUnit << ", " << c.keys.size() << " keys, size " << c.size);
        // Parent and combo are shared by the cases, so messages from the previous one must go.
        parent.sizeChanges.clear();
        combo.m_nFixedUnit = c.fixedUnit;
        combo.FillSizes(SIZE_LIST, 0);
        // Makes entry 1 the previous choice, which a cancelled edit has to restore. The next key,
        // End, reaches the custom entry and opens the editor.
        ChooseWithKeys(VK_DOWN);
        ChooseWithKeys(VK_END);
        ASSERT_NE(nullptr, FindSizeEditor());
        Type(c.keys);
        EXPECT_EQ(nullptr, FindSizeEditor());
        EXPECT_EQ(c.selection, combo.GetCurSel());
        EXPECT_EQ(c.size, combo.GetSelectedSize());
        EXPECT_EQ(CString(c.lastText), Text(10));
        // Exactly one message carrying the control id, also when the edit was cancelled and the
        // old size stays.
        EXPECT_EQ(std::vector<WPARAM>{COMBO_ID}, parent.sizeChanges);
    }
}

TEST_F(DriveSizesCombo, AFixedUnitCannotBeChanged)
{
    combo.m_nFixedUnit = 3;
    combo.FillSizes(SIZE_LIST, 0);
    ChooseWithKeys(VK_END);
    HWND hUnits = GetDlgItem(FindSizeEditor(), 1126);
    char unit[8] = "";
    GetWindowTextA(hUnits, unit, sizeof(unit));
    EXPECT_STREQ("GB", unit);
    EXPECT_FALSE(IsWindowEnabled(hUnits));
}

TEST_F(DriveSizesCombo, LosingActivationTakesTheTypedSize)
{
    combo.FillSizes(SIZE_LIST, 0);
    ChooseWithKeys(VK_END);
    HWND hEditor = FindSizeEditor();
    ASSERT_NE(nullptr, hEditor);
    // The editor must be active first, or activating the parent would take nothing away from it.
    EXPECT_EQ(hEditor, GetActiveWindow());
    Type({'6', '4'});
    // Moving the activation ends the edit like Enter does: 64 is taken in the preset unit MB and
    // the parent is told once.
    parent.SetActiveWindow();
    PumpPending();
    EXPECT_EQ(nullptr, FindSizeEditor());
    EXPECT_EQ(CString("Custom (64 MB)"), Text(10));
    EXPECT_EQ(64 * MB, combo.GetSelectedSize());
    EXPECT_EQ(std::vector<WPARAM>{COMBO_ID}, parent.sizeChanges);
}

TEST_F(DriveSizesCombo, TheEditorGoesWithTheCombo)
{
    {
        // A combo of its own in an inner scope, so that it is destroyed while its editor is still
        // open.
        CKORDriveSizesCombo transient;
        ASSERT_TRUE(transient.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 50, 210, 300), &parent, 7));
        transient.FillSizes(SIZE_LIST, 0);
        transient.SetFocus();
        transient.SendMessage(WM_KEYDOWN, VK_END, 0);
        ASSERT_NE(nullptr, FindSizeEditor());
    }
    EXPECT_EQ(nullptr, FindSizeEditor());
    // Going down with the combo is no choice: unlike a lost activation, it must not report a size.
    EXPECT_TRUE(parent.sizeChanges.empty());
}

}  // namespace
