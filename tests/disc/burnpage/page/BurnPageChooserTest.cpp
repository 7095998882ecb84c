// The toolbar's Add opens the file chooser at the folder it remembers: in
// audio mode with the files of the kinds the page records as tracks, in data
// mode with every file and folder.
#include "BurnPageFixture.h"

#include "support/chooser/ShownFileChooser.h"

#include <algorithm>

TEST_F(BurnPageTest, AddListsTheFilesThatTheModeRecords)
{
    const std::vector<CString> audioKinds = {"a.wav", "a.mp3", "a.wmv", "a.wma", "a.asf"};
    const std::vector<CString> others = {"a.mp", "a.avi", "a.ogg", "notes.txt", "README"};
    std::vector<CString> names = audioKinds;
    names.insert(names.end(), others.begin(), others.end());
    // Beside the virtual recorders' folders of the fixture.
    const CString files = folder / "files";
    ASSERT_TRUE(CreateDirectoryA(files, nullptr));
    ASSERT_TRUE(testsupport::MakeChooserFolder(files, names, 133));
    MakePage();

    const struct
    {
        UINT mode;
        std::vector<CString> listed;
    } cases[] = {
        {IDC_CD_BURN_AUDIO, audioKinds},
        {IDC_CD_BURN_DATA, names},
    };
    for (const auto& c : cases) {
        Click(c.mode);
        const testsupport::ShownFileChooser shown = testsupport::ReadFileChooserOpenedBy(
            [&] { EXPECT_TRUE(testsupport::ClickToolBarButton(*page, ID_CD_BURN_ADD)); });
        ASSERT_TRUE(shown.shown) << c.mode;
        std::vector<CString> expected = c.listed;
        if (c.mode == IDC_CD_BURN_DATA)
            expected.emplace_back("album");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, shown.listed) << c.mode;
        // The drop filter of the mode takes the same files.
        for (const CString& name : names) {
            const bool listed = std::find(expected.begin(), expected.end(), name) != expected.end();
            EXPECT_EQ(listed, CCDBurnForm::FilterDroppedFile(nullptr, files + "\\" + name) != FALSE) << name;
        }
    }
}
