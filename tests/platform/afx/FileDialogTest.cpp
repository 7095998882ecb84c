// What the file dialog hands the system before it runs.
#include <afxdlgs.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds an open-file dialog without running it and checks the system structure it has filled in
// from its constructor arguments.
TEST(FileDialog, TheFilterReachesTheSystemZeroSeparatedAndTheDialogIsExplorerStyleWithItsHook)
{
    CFileDialog dialog(TRUE, "mp3", "C:\\out\\song", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Audio (*.mp3)|*.mp3|All Files (*.*)|*.*||");
    // The length is given because the filter holds zeros inside: 41 characters with each bar
    // turned to zero, plus the terminator, make 42.
    const std::string filter(dialog.m_ofn.lpstrFilter, 42);
    EXPECT_EQ(std::string("Audio (*.mp3)\0*.mp3\0All Files (*.*)\0*.*\0\0", 42), filter);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLEHOOK),
              dialog.m_ofn.Flags);
    EXPECT_NE(nullptr, dialog.m_ofn.lpfnHook);
    EXPECT_STREQ("mp3", dialog.m_ofn.lpstrDefExt);
    EXPECT_EQ(CString("C:\\out\\song"), dialog.GetPathName());
}

}  // namespace
