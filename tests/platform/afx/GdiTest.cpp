// Geometry and the GDI wrappers.
#include <afxcmn.h>
#include <gtest/gtest.h>

namespace {

// Checks rectangle arithmetic, then drawing, regions, image lists and menus through wrapper
// objects around system handles. The GDI tests work in memory, so no window is needed. Several of
// them look a handle up again and expect the very same wrapper object back, and the brush and pen
// tests show when the handle dies with its wrapper. A wrapper selected into a device context has
// to be selected out before it is destroyed.
TEST(Geometry, RectanglesMoveGrowAndCombine)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
    r.InflateRect(5, 5);
    EXPECT_EQ(CRect(5, 15, 115, 75), r);
    r.OffsetRect(CPoint(-5, -15));
    EXPECT_EQ(CRect(0, 0, 110, 60), r);
    EXPECT_EQ(CRect(50, 0, 110, 60), r & CRect(50, -10, 200, 100));
    EXPECT_EQ(CRect(0, -10, 200, 100), r | CRect(50, -10, 200, 100));
    EXPECT_TRUE(r.PtInRect(CPoint(109, 59)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 59)));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(CRect(0, 0, 10, 10), flipped);
    EXPECT_EQ(CSize(3, 4), CSize(1, 1) + CSize(2, 3));
    EXPECT_EQ(CPoint(-2, 3), CPoint(LPARAM(MAKELPARAM(-2, 3))));
}

TEST(Gdi, AMemoryDeviceContextPaintsIntoItsBitmap)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(20, 10, 1, 32, nullptr));
    // The return value wraps the bitmap the context had at first; it is kept to be put back below.
    CBitmap* pOld = dc.SelectObject(&bitmap);
    ASSERT_NE(nullptr, pOld);
    EXPECT_NE(&bitmap, pOld);

    dc.SetBkColor(RGB(1, 2, 3));
    dc.FillSolidRect(0, 0, 20, 10, RGB(255, 0, 0));
    // The first colour draws the top and left edges, the second the bottom and right ones. In a 20
    // by 10 bitmap the last pixel is (19, 9).
    dc.Draw3dRect(CRect(0, 0, 20, 10), RGB(0, 255, 0), RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(19, 9));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(10, 5));
    // Filling borrows the background colour and gives it back.
    EXPECT_EQ(RGB(1, 2, 3), dc.GetBkColor());
    EXPECT_EQ(&dc, CDC::FromHandle(dc.m_hDC));

    // A bitmap cannot be deleted while selected, so the old one goes back before both destructors
    // run.
    EXPECT_EQ(&bitmap, dc.SelectObject(pOld));
    BITMAP info;
    ASSERT_NE(0, bitmap.GetBitmap(&info));
    EXPECT_EQ(20, info.bmWidth);
}

TEST(Gdi, ObjectsAreDeletedWithTheirWrappersUnlessDetached)
{
    HGDIOBJ deleted;
    {
        CBrush brush(RGB(1, 2, 3));
        deleted = brush.m_hObject;
        EXPECT_EQ(&brush, CGdiObject::FromHandle(deleted));
    }
    // GetObjectType gives 0 for a handle that no longer exists.
    EXPECT_EQ(0u, GetObjectType(deleted));

    HGDIOBJ kept;
    {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        // After Detach the wrapper has nothing to delete, and the caller must free the pen.
        kept = pen.Detach();
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), GetObjectType(kept));
    DeleteObject(kept);
}

TEST(Gdi, APointFontTakesTheScreensResolution)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
    LOGFONT lf;
    ASSERT_NE(0, font.GetLogFont(&lf));
    HDC screen = GetDC(nullptr);
    // The size is in tenths of a point and an inch has 72 points, hence 720. At 96 dots per inch,
    // 120 gives 16. The minus sign asks for character height instead of cell height.
    int expected = -MulDiv(120, GetDeviceCaps(screen, LOGPIXELSY), 720);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(expected, lf.lfHeight);
    EXPECT_STREQ("Arial", lf.lfFaceName);
}

TEST(Gdi, RegionsCombine)
{
    CRgn a, b, both;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 20, 20));
    // CombineRgn needs an existing region as its target, even an empty one.
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(SIMPLEREGION, both.CombineRgn(&a, &b, RGN_AND));
    CRect box;
    both.GetRgnBox(&box);
    EXPECT_EQ(CRect(5, 5, 10, 10), box);
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
    EXPECT_TRUE(both.PtInRegion(15, 15));
    // (2, 15) lies in the bounding box of the union but in neither square.
    EXPECT_FALSE(both.PtInRegion(2, 15));
}

TEST(Gdi, ImageListsAddBitmapsAndIcons)
{
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(32, 16, 1, 32, nullptr));
    // A strip 32 wide is cut into two images of 16. Add returns the index of the first, so the
    // icon that follows gets 2.
    EXPECT_EQ(0, images.Add(&strip, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());
    EXPECT_EQ(2, images.Add(LoadIconA(nullptr, IDI_APPLICATION)));
    EXPECT_EQ(3, images.GetImageCount());
    EXPECT_EQ(&images, CImageList::FromHandle(images.m_hImageList));
}

TEST(Menu, APopupMenuIsBuiltAndReadBack)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, "&First");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 11, "&Second");
    EXPECT_EQ(3u, menu.GetMenuItemCount());
    // Positions count the separator, so the second command is at 2.
    EXPECT_EQ(11u, menu.GetMenuItemID(2));
    CString text;
    menu.GetMenuString(10, text, MF_BYCOMMAND);
    EXPECT_EQ("&First", text);
    menu.CheckMenuItem(10, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_NE(0u, menu.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(&menu, CMenu::FromHandle(menu.m_hMenu));
}

}  // namespace
