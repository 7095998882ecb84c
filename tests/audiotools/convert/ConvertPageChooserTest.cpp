// The toolbar's Add opens the file chooser at the folder it remembers, with
// the files of every kind the page converts, as its drop filter takes them.
#include "ConvertPageFixture.h"

#include "support/chooser/ShownFileChooser.h"

#include <algorithm>

// The chooser's filter and the page's own test of a path are checked against the same names, so a
// kind added to only one of them makes this fail.
TEST_F(ConvertPageTest, AddListsTheFilesOfEveryKindThePageConvertsAndNoOthers)
{
    const std::vector<CString> everyKind = {"a.wav", "a.mp3", "a.mp2", "a.mp1", "a.mpeg", "a.ogg",
                                            "a.wma", "a.avi", "a.mpc", "a.mp+", "a.m4a"};
    std::vector<CString> names = everyKind;
    // Near misses such as "a.mp" and "a.mp4" show that extensions are compared whole, and "README"
    // covers a name without one.
    for (const char* other : {"a.mp", "a.mp4", "a.flac", "notes.txt", "README"})
        names.emplace_back(other);
    ASSERT_TRUE(testsupport::MakeChooserFolder(folder.Path(), names, 138));
    MakePage();

    const testsupport::ShownFileChooser shown = testsupport::ReadFileChooserOpenedBy(
        [&] { EXPECT_TRUE(testsupport::ClickToolBarButton(*page, ID_CONVERT_AUDIO_ADD)); });
    ASSERT_TRUE(shown.shown);
    // Sorted in a copy, since the vectors are compared element by element; the kinds above stand
    // in the filter's order instead.
    std::vector<CString> expected = everyKind;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, shown.listed);
    EXPECT_EQ(std::vector<CString>{"album"}, shown.subFolders);
    for (const CString& name : names) {
        const bool listed = std::find(expected.begin(), expected.end(), name) != expected.end();
        EXPECT_EQ(listed, CConvertForm::IsConvertibleAudioFile(nullptr, folder / name) != FALSE) << name;
    }
    // The label keeps the order of the filter and names .ogg only once.
    EXPECT_EQ(CString("*.wav, *.mp3, *.mp2, *.mp1, *.mpeg, *.ogg, *.wma, *.avi, *.mpc, *.mp+, *.m4a"), shown.labelTip);
}
