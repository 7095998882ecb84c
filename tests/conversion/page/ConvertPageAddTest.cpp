// Add opens the file chooser at the folder it remembers: it lists the files
// of every kind that the page converts, as its drop filter takes them, and
// no others; the profile's own list, in either form, takes the place of the page's.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"

#include "support/chooser/ShownFileChooser.h"

#include <algorithm>

namespace {

const UINT kAddFolderNumber = 163;

const std::vector<CString> kEveryKind = {
    "clip.dvr-ms", "clip.asf", "clip.avi",   "clip.divx", "clip.mpg", "clip.mpeg", "clip.mp4",
    "clip.m1v",    "clip.m2v", "clip.mkv",   "clip.mka",  "clip.wmv", "clip.wmf",  "clip.3gp",
    "clip.3gpp",   "clip.3g2", "clip.3gpp2", "clip.ts",   "clip.mov", "clip.ram",  "clip.rmm",
    "clip.rm",     "clip.avs", "clip.mp3",   "clip.ogg",  "clip.wav", "clip.wma",  "clip.m4a",
};
const std::vector<CString> kOthers = {"notes.txt", "cover.jpg", "README", "clip.mp", "clip.dvr", "clip.avi.bak"};

std::vector<CString> Sorted(std::vector<CString> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(ConvertPageTest, AddListsTheFilesOfEveryKindThePageConvertsAndNoOthers)
{
    MakePage();
    std::vector<CString> names = kEveryKind;
    names.insert(names.end(), kOthers.begin(), kOthers.end());
    ASSERT_TRUE(testsupport::MakeChooserFolder(folder.Path(), names, kAddFolderNumber));

    const testsupport::ShownFileChooser shown = testsupport::ReadFileChooserOpenedBy(
        [&] { page->GetDlgItem(IDC_CONVERT_ADD)->SendMessage(BM_CLICK); });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(Sorted(kEveryKind), shown.listed);
    // Folders are reached through the tree.
    EXPECT_EQ(std::vector<CString>{"album"}, shown.subFolders);
    for (const CString& name : names) {
        const bool listed = std::find(shown.listed.begin(), shown.listed.end(), name) != shown.listed.end();
        EXPECT_EQ(listed, CAudioVideoConvertForm::IsSupportedMediaFile(nullptr, folder / name) != FALSE) << name;
    }
    // The label names the first kinds whole; its tip names them all.
    EXPECT_EQ(0, shown.label.Find("Selected Files (*.dvr-ms, *.asf, *.avi, ")) << shown.label;
    EXPECT_EQ(CString(", ...):"), shown.label.Right(7)) << shown.label;
    EXPECT_LE(shown.labelTextWidth, shown.labelWidth);
    EXPECT_EQ(0, shown.labelTip.Find("*.dvr-ms, *.asf, *.avi, *.divx, *.mpg, ")) << shown.labelTip;
    EXPECT_EQ(CString("*.wma, *.m4a"), shown.labelTip.Right(12)) << shown.labelTip;
}

TEST_F(ConvertPageTest, AddListsTheKindsOfTheProfilesListInEitherForm)
{
    const struct
    {
        const char* formats;
        std::vector<CString> listed;
    } cases[] = {
        {"*.MP4;*.mkv", {"clip.mkv", "clip.mp4"}},
        {".avi.mpg", {"clip.avi", "clip.mpg"}},
    };
    MakePage();
    ASSERT_TRUE(testsupport::MakeChooserFolder(folder.Path(), kEveryKind, kAddFolderNumber));
    for (const auto& c : cases) {
        app.WriteProfileString("Settings", "SupportedFormats", c.formats);
        const testsupport::ShownFileChooser shown = testsupport::ReadFileChooserOpenedBy(
            [&] { page->GetDlgItem(IDC_CONVERT_ADD)->SendMessage(BM_CLICK); });
        EXPECT_EQ(c.listed, shown.listed) << c.formats;
        // A drop takes the same files.
        for (const CString& name : kEveryKind) {
            const bool listed = std::find(c.listed.begin(), c.listed.end(), name) != c.listed.end();
            EXPECT_EQ(listed, CAudioVideoConvertForm::IsSupportedMediaFile(nullptr, folder / name) != FALSE)
                << c.formats << " / " << name;
        }
    }
}
