// The toolbar image collection: the images of registered toolbars, each
// for its command, drawn plain or disabled.
#include "BcgTestIds.h"

#include <BCGCBProInc.h>
#include "support/Canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageCollection, EachRegisteredCommandHasItsImage)
{
    ASSERT_TRUE(CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_TOOLS));
    const int iPlay = CMD_MGR.GetCmdImage(ID_TEST_PLAY);
    ASSERT_GE(iPlay, 0);
    EXPECT_EQ(iPlay + 1, CMD_MGR.GetCmdImage(ID_TEST_STOP));
    EXPECT_EQ(iPlay + 2, CMD_MGR.GetCmdImage(ID_TEST_RECORD));
    EXPECT_EQ(-1, CMD_MGR.GetCmdImage(40999));

    // A second toolbar adds its images after the first's.
    ASSERT_TRUE(CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_OTHER_TOOLS));
    EXPECT_GT(CMD_MGR.GetCmdImage(ID_TEST_IMPORT), CMD_MGR.GetCmdImage(ID_TEST_DELETE));
    // Missing resources and images of another size are refused.
    EXPECT_FALSE(CBCGToolBar::AddToolBarForImageCollection(999));
    EXPECT_FALSE(CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_BIG_TOOLS));
    EXPECT_EQ(CSize(16, 16), CBCGToolBar::GetImages()->GetImageSize());
}

TEST(ImageCollection, ImagesDrawTheirColoursOnlyWhenEnabled)
{
    ASSERT_TRUE(CBCGToolBar::AddToolBarForImageCollection(IDR_TEST_TOOLS));
    struct Case
    {
        UINT nCmd;
        COLORREF colour;
    } cases[] = {{ID_TEST_PLAY, RGB(255, 0, 0)}, {ID_TEST_STOP, RGB(0, 255, 0)}, {ID_TEST_RECORD, RGB(0, 0, 255)}};
    for (const Case& c : cases) {
        testsupport::Canvas plain(16, 16, RGB(255, 255, 255)), disabled(16, 16, RGB(255, 255, 255));
        ASSERT_TRUE(CBCGToolBar::GetImages()->Draw(CDC::FromHandle(plain.Dc()), 0, 0, CMD_MGR.GetCmdImage(c.nCmd)));
        EXPECT_EQ(c.colour, plain.Pixel(8, 8)) << c.nCmd;
        // The transparent grey lets the background through.
        EXPECT_EQ(RGB(255, 255, 255), plain.Pixel(0, 0)) << c.nCmd;
        CBCGToolBar::GetImages()->Draw(CDC::FromHandle(disabled.Dc()), 0, 0, CMD_MGR.GetCmdImage(c.nCmd), TRUE);
        EXPECT_EQ(0, disabled.Count(c.colour, 0, 0, 16, 16)) << c.nCmd;
        EXPECT_NE(256, disabled.Count(RGB(255, 255, 255), 0, 0, 16, 16)) << c.nCmd;
    }
}

}  // namespace
