// The page's file chooser, which only a source change before the page's
// set-up opens: it lists the files of the page's video kinds and no others.
#include "ExtractPageFixture.h"

#include "ConvertDVD/ExtractPageResource.h"

#include "support/chooser/ShownFileChooser.h"

#include <algorithm>

TEST_F(ExtractPageTest, BeforeItsSetUpASourceChangeOpensTheChooserWithTheFilesOfThePagesKinds)
{
    const std::vector<CString> everyKind = {"clip.avi", "clip.mpg", "clip.mpeg", "clip.m1v",
                                            "clip.m2v", "clip.wmv", "clip.wmf",  "clip.asf"};
    std::vector<CString> names = everyKind;
    // "clip.mp" and "clip.m2" are beginnings of wanted names, so a filter that compared only the
    // start of an extension would let them through.
    for (const char* other : {"song.mp3", "clip.mp4", "clip.mp", "clip.m2", "notes.txt", "README"})
        names.emplace_back(other);
    ASSERT_TRUE(testsupport::MakeChooserFolder(folder.Path(), names, 310));

    ASSERT_TRUE(
        frame.CreateEx(0, AfxRegisterWndClass(0), "Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    // The page is made by hand because MakePage() would call OnInitialUpdate(), and this test
    // needs the state before that. The member is set because ChooseSource() works through it.
    page = new CConvertDvdForm2;
    ASSERT_TRUE(
        page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, AFX_IDW_PANE_FIRST));
    const testsupport::ShownFileChooser shown = testsupport::ReadFileChooserOpenedBy(
        [&] { ChooseSource(folder / "VIDEO_TS"); });
    ASSERT_TRUE(shown.shown);
    std::vector<CString> expected = everyKind;
    // The chooser's list is compared in sorted order, "clip.asf" first and "clip.mpeg" before
    // "clip.mpg".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, shown.listed);
    EXPECT_EQ(std::vector<CString>{"album"}, shown.subFolders);
    // Unlike the file list, the label keeps the page's own order of kinds, so this text is not
    // sorted.
    const CString kinds = "*.avi, *.mpg, *.mpeg, *.m1v, *.m2v, *.wmv, *.wmf, *.asf";
    EXPECT_EQ("Selected Files (" + kinds + "):", shown.label);
    EXPECT_EQ(kinds, shown.labelTip);
}
