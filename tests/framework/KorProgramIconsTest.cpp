// The program's icons have one owner: message boxes and windows with a
// bitmap caption borrow them, so showing many of them leaves no icon behind.
#include "KorMessageBox.h"
#include "KorProgramIcons.h"
#include "TestDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The process's USER and GDI objects; 0 where the system does not count them (Wine).
DWORD GuiObjects()
{
    return GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS) + GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// How many of the icons still exist without being the program's own.
int IconsLeftBehind(const std::vector<HICON>& icons)
{
    int count = 0;
    for (HICON hIcon : icons) {
        if (hIcon == CKorProgramIcons::GetFileIcon(true) || hIcon == CKorProgramIcons::GetFileIcon(false))
            continue;
        ICONINFO info = {};
        if (GetIconInfo(hIcon, &info)) {
            ++count;
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
    }
    return count;
}

// A box that keeps the icons it was given and answers itself once it is up.
class SelfAnsweringBox : public CKorMessageBox
{
public:
    explicit SelfAnsweringBox(std::vector<HICON>& icons) : CKorMessageBox(nullptr), m_icons(icons) {}
    BOOL OnInitDialog() override
    {
        CKorMessageBox::OnInitDialog();
        m_icons.push_back(GetIcon(FALSE));
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        return FALSE;
    }

private:
    std::vector<HICON>& m_icons;
};

TEST(KorProgramIcons, EachIconIsLoadedOnce)
{
    HICON hSmall = CKorProgramIcons::GetFileIcon(true);
    HICON hLarge = CKorProgramIcons::GetFileIcon(false);
    ASSERT_NE(nullptr, hSmall);
    ASSERT_NE(nullptr, hLarge);
    EXPECT_NE(hSmall, hLarge);
    EXPECT_EQ(hSmall, CKorProgramIcons::GetFileIcon(true));
    EXPECT_EQ(hLarge, CKorProgramIcons::GetFileIcon(false));

    HICON hResource = CKorProgramIcons::GetResourceIcon(IDI_TEST_PROGRAM);
    ASSERT_NE(nullptr, hResource);
    EXPECT_EQ(hResource, CKorProgramIcons::GetResourceIcon(IDI_TEST_PROGRAM));
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hResource, &info));
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), mask.bmWidth) << "the default icon size";

    EXPECT_EQ(nullptr, CKorProgramIcons::GetResourceIcon(IDB_TEST_SPLASH)) << "a bitmap is no icon";
}

TEST(KorProgramIcons, ManyMessageBoxesLeaveNoIconBehind)
{
    std::vector<HICON> icons;
    SelfAnsweringBox(icons).Run("Warm-up", MB_OK, 0);
    const DWORD objects = GuiObjects();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(IDOK, SelfAnsweringBox(icons).Run("Again", MB_OK, 0));
    ASSERT_EQ(21u, icons.size());
    EXPECT_EQ(CKorProgramIcons::GetFileIcon(true), icons.back());
    EXPECT_EQ(0, IconsLeftBehind(icons));
    EXPECT_LE(GuiObjects(), objects);
}

TEST(KorProgramIcons, ManyWindowsWithABitmapCaptionLeaveNoIconBehind)
{
    CTestDialogCaptionImages images;
    std::vector<HICON> icons;
    DWORD objects = 0;
    for (int i = 0; i < 21; ++i) {
        CTestResizeDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_TEST_RESIZE));
        ASSERT_EQ(S_OK, dialog.EnableBitmapCaption(TRUE, TRUE, FALSE, TRUE, 1));
        icons.push_back(dialog.GetIcon(TRUE));
        icons.push_back(dialog.GetIcon(FALSE));
        dialog.DestroyWindow();
        // The first window warms the caches up.
        if (i == 0)
            objects = GuiObjects();
    }
    EXPECT_EQ(CKorProgramIcons::GetFileIcon(false), icons[icons.size() - 2]);
    EXPECT_EQ(CKorProgramIcons::GetFileIcon(true), icons.back());
    EXPECT_EQ(0, IconsLeftBehind(icons));
    EXPECT_LE(GuiObjects(), objects);
}

}  // namespace
