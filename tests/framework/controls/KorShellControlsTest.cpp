// The file chooser's shell list and folder tree as windows: what the list
// shows of a folder through the filter, and the tree and list in step.
#include "KORBCGShellTree.h"
#include "KorBCGShellList.h"
#include "TestParent.h"
#include "support/ForeignFile.h"
#include "support/TempFolder.h"

#include <BCGCBProInc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Runs the real shell list and tree as child windows on a temporary folder and reads back what
// they display. The fixture fills the folder, including one name outside the code page, and Show
// creates a list, sets its item types and opens a folder in it. The tests then compare rows,
// columns and the current folder, and lastly link the tree to the list and move each through the
// other. The parent window counts the folder changes that the list reports.
std::vector<CString> ColumnTexts(const CListCtrl& list, int nColumn)
{
    std::vector<CString> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
        texts.push_back(list.GetItemText(i, nColumn));
    return texts;
}

// Counts the folder changes that the shell list reports.
class CFolderParent : public CTestParent
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only counted, then passed on, so the parent behaves as it would without the counter.
        if (message == BCGM_CHANGE_CURRENT_FOLDER)
            ++folderChanges;
        return CTestParent::WindowProc(message, wParam, lParam);
    }
    int folderChanges = 0;
};

class ShellControls : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The shell's interfaces need COM on this thread, and the shell controls need the
        // workspace's shell manager before they are used; both are set up once for all tests here.
        CoInitialize(nullptr);
        CBCGWorkspace().InitShellManager();
    }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override
    {
        // Comes first, because the loop below also writes a file into this folder.
        ASSERT_TRUE(CreateDirectoryA(folder / "album", nullptr));
        // The names try the filter's edges: another case, a shorter extension, none at all and a
        // file one level down. The 1500 bytes matter for the size column.
        for (const char* name : {"a.mp3", "b.MP3", "c.wav", "d.txt", "e.mp", "noext", "album\\inside.mp3"})
            ASSERT_TRUE(testsupport::WriteFileBytes(folder / name, std::string(1500, 'x')));
        ASSERT_TRUE(foreign.made);
        shortName = foreign.ShortName();
    }

    // A shell list with the filter and item types, showing the folder.
    void Show(CKorBCGShellList& list, SHCONTF nTypes, LPCSTR lpszFolder)
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 200), &parent, 50032));
        // Set before the folder is opened, so that its first listing already has the right kinds
        // of items.
        list.SetItemTypes(nTypes);
        ASSERT_EQ(S_OK, list.DisplayFolder(lpszFolder));
    }

    // The order counts: the foreign file is made inside this folder, so the folder must exist
    // before it.
    testsupport::TempFolder folder;
    testsupport::ForeignFile foreign{folder, L"\x0416\x0443\x043a.mp3"};
    CString shortName;
    CFolderParent parent;
};

TEST_F(ShellControls, TheListShowsTheFilesOfTheFilterSortedByNameWithTheirColumns)
{
    // The pattern in capitals must find "a.mp3" as well as "b.MP3", so case plays no part.
    CKorBCGShellList list("*.MP3;*.wav");
    Show(list, SHCONTF_NONFOLDERS, folder.Path());
    std::vector<CString> names = ColumnTexts(list, 0);
    // The name the code page cannot hold comes in its short form, where the shell sorts it.
    auto shortRow = std::find(names.begin(), names.end(), shortName);
    ASSERT_NE(names.end(), shortRow);
    // Taken out before the comparison, since its place among the others depends on the short name
    // that the system gave it.
    names.erase(shortRow);
    EXPECT_EQ((std::vector<CString>{"a.mp3", "b.MP3", "c.wav"}), names);
    // Opening one folder is reported exactly once.
    EXPECT_EQ(1, parent.folderChanges);
    CString current;
    EXPECT_TRUE(list.GetCurrentFolder(current));
    EXPECT_EQ(0, current.CompareNoCase(folder.Path()));

    std::vector<CString> titles;
    for (int i = 0; i < list.GetHeaderCtrl().GetItemCount(); ++i) {
        char text[32] = {};
        // The buffer belongs to the caller; the control copies the title into it and fills in the
        // alignment.
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = sizeof(text);
        list.GetColumn(i, &column);
        titles.emplace_back(text);
        EXPECT_EQ(i == BCGShellList_ColumnSize ? LVCFMT_RIGHT : LVCFMT_LEFT, column.fmt & LVCFMT_JUSTIFYMASK) << i;
    }
    EXPECT_EQ((std::vector<CString>{"Name", "Size", "Type", "Modified"}), titles);
    const std::vector<CString> allNames = ColumnTexts(list, 0);
    // Looked up by name, as the short name may stand before it and shift the rows.
    const int nRow = static_cast<int>(std::find(allNames.begin(), allNames.end(), CString("a.mp3")) - allNames.begin());
    // 1500 bytes are more than 1 KB and are rounded up.
    EXPECT_EQ(CString("2 KB"), list.GetItemText(nRow, BCGShellList_ColumnSize));
    EXPECT_FALSE(list.GetItemText(nRow, BCGShellList_ColumnModified).IsEmpty());
    // The spare width goes to the name.
    int nWidths = GetSystemMetrics(SM_CXVSCROLL);
    // The sum starts with the width of a scroll bar, so the four columns must leave exactly that
    // much of the client area free.
    for (int i = 0; i < 4; ++i)
        nWidths += list.GetColumnWidth(i);
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(client.Width(), nWidths);
}

TEST_F(ShellControls, FoldersPassTheFilterAndWithoutOneEveryItemIsShown)
{
    // In the first case "album" appears although it does not match "*.mp3", and "e.mp" stays out.
    // In the second the missing folder is due to the item types, not to the filter.
    const struct
    {
        const char* filter;
        SHCONTF types;
        std::vector<CString> names;
    } cases[] = {
        {"*.mp3", SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, {"album", "a.mp3", "b.MP3"}},
        {"", SHCONTF_NONFOLDERS, {"a.mp3", "b.MP3", "c.wav", "d.txt", "e.mp", "noext"}},
    };
    for (const auto& c : cases) {
        CKorBCGShellList list(c.filter);
        Show(list, c.types, folder.Path());
        std::vector<CString> names = ColumnTexts(list, 0);
        // The foreign file is an .mp3 and so passes both filters; it is removed for the same
        // reason as in the test above.
        names.erase(std::remove(names.begin(), names.end(), shortName), names.end());
        EXPECT_EQ(c.names, names) << c.filter;
        // Frees the control ID under the shared parent before the next round creates a list with
        // it.
        list.DestroyWindow();
    }
}

TEST_F(ShellControls, TheTreeFollowsTheListAndTheListTheTree)
{
    // Created out of alphabetical order, so that the order checked below cannot simply be that of
    // creation.
    ASSERT_TRUE(CreateDirectoryA(folder / "zeta", nullptr));
    ASSERT_TRUE(CreateDirectoryA(folder / "mid", nullptr));
    CKorBCGShellList list("*.mp3");
    CKORBCGShellTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 200, 380, 290), &parent, 50031));
    // Linked before the list opens the folder; the tree has to follow that first change.
    list.SetRelatedTree(&tree);
    tree.SetFlags(SHCONTF_FOLDERS | SHCONTF_STORAGE, TRUE);
    Show(list, SHCONTF_NONFOLDERS, folder.Path());

    CString selected;
    ASSERT_TRUE(tree.GetItemPath(selected));
    EXPECT_EQ(0, selected.CompareNoCase(folder.Path()));
    // The folder's sub-folders, by name; no files.
    tree.Expand(tree.GetSelectedItem(), TVE_EXPAND);
    std::vector<CString> children;
    // Walks the direct children only, which is why nothing from inside "album" is expected.
    for (HTREEITEM hChild = tree.GetChildItem(tree.GetSelectedItem()); hChild != nullptr;
         hChild = tree.GetNextSiblingItem(hChild)) {
        char text[MAX_PATH] = {};
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hChild;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        tree.GetItem(&item);
        children.emplace_back(text);
    }
    EXPECT_EQ((std::vector<CString>{"album", "mid", "zeta"}), children);

    // Now the other way round: selecting in the tree must make the list open the folder, still
    // with its own "*.mp3" filter.
    ASSERT_TRUE(tree.SelectPath(folder / "album"));
    EXPECT_EQ((std::vector<CString>{"inside.mp3"}), ColumnTexts(list, 0));
    CString current;
    EXPECT_TRUE(list.GetCurrentFolder(current));
    EXPECT_EQ(0, current.CompareNoCase(folder / "album"));
}

}  // namespace
