/*
 * Builds a real player window inside a shown page and provides the checks that need a screen.
 * SetUp creates the page, subclasses a static control and connects the listener; TearDown undoes
 * this from the child outwards. Results are judged from outside the player, by window places, by
 * reading saved files and by a screen shot, with the number of distinct colours telling a real
 * picture from a blank one.
 */
#include "PlayerWindowFixture.h"

#include "DSGPlayerTexts.h"

#include "support/Canvas.h"
#include "support/DShowTestGraph.h"
#include "support/NativeTool.h"

namespace {

int Hear(void* user, const DSGPlayerNotification* notification)
{
    auto* player = static_cast<CPlaybackPlayer*>(user);
    player->heard.push_back(*notification);
    // The thread is recorded with each notification so that a test can prove they all arrive on
    // the owner's thread.
    player->threads.insert(GetCurrentThreadId());
    return 0;
}

}  // namespace

bool CPlaybackPlayer::Heard(int code, int value) const
{
    for (const DSGPlayerNotification& notification : heard) {
        if (notification.code == code && notification.value == value)
            return true;
    }
    return false;
}

void PlayerWindowTest::SetUp()
{
    AfxOleInit();
    // The page sits at the screen's origin, so the control's place is also its screen position. At
    // 340 x 320 it leaves 10 pixels around the 320 x 300 control.
    page.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 340, 320, nullptr, nullptr);
    HWND control = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 320, 300, page.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1417)), nullptr, nullptr);
    ASSERT_TRUE(player.SubclassWindow(control));
    player.SetAppearance(DSGPlayerAppearance());
    player.notify = &Hear;
    player.notifyData = &player;
}

void PlayerWindowTest::TearDown()
{
    // The player goes before its parent, since destroying the page would destroy the child window
    // too.
    player.DestroyWindow();
    page.DestroyWindow();
}

CString PlayerWindowTest::Media(LPCSTR name)
{
    return testsupport::BuildMediaPath(CString("containers\\") + name);
}

// An assertion that fails here ends only this method, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE. Only the size is compared, not the position.
void PlayerWindowTest::ExpectRendererInPictureChild()
{
    HWND child = ::GetWindow(player.GetVideoChild().m_hWnd, GW_CHILD);
    ASSERT_NE(nullptr, child);
    CRect place;
    ::GetWindowRect(child, &place);
    const Gdiplus::Rect& picture = player.GetLayout().picture;
    EXPECT_EQ(picture.Width, place.Width());
    EXPECT_EQ(picture.Height, place.Height());
}

void PlayerWindowTest::ClickThreeQuartersAlongTheSeekBar()
{
    // The track runs from x 13 to 307.
    const LPARAM point = MAKELPARAM(13 + 294 * 3 / 4, 261);
    // The point is x = 13 + 220 = 233, which on a 2 s source means about 1.497 s; callers
    // therefore accept 1.4 s or more. SendMessage returns after the window has handled the
    // message, so the seek request has been made when this method ends.
    player.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    player.SendMessage(WM_LBUTTONUP, 0, point);
}

PictureFile::PictureFile(LPCSTR path)
{
    // {B96B3CAE-0728-11D3-9D7B-0000F81EF32E}
    const GUID jpegFormat = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    Gdiplus::Bitmap bitmap(DSGWide(path).c_str());
    // An unreadable file leaves the defaults, so the format, size and colour checks all fail.
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return;
    GUID format = GUID_NULL;
    bitmap.GetRawFormat(&format);
    jpeg = IsEqualGUID(format, jpegFormat) != FALSE;
    width = bitmap.GetWidth();
    height = bitmap.GetHeight();
    std::set<Gdiplus::ARGB> seen;
    for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
            Gdiplus::Color colour;
            bitmap.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &colour);
            seen.insert(colour.GetValue());
        }
    }
    colours = seen.size();
}

ScreenShot::ScreenShot(LPCSTR name)
{
    const CString path = testsupport::ArtefactFolder() + name;
    std::string output;
    // xwd dumps the root window and convert writes it in the format of the path's extension. If
    // either the tools or the decoding fail, the bitmap stays empty and Taken returns false.
    if (testsupport::RunNativeTool("xwd -root -silent | convert xwd:- " + testsupport::NativePathArgument(path), output,
                                   30000) != 0)
        return;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(DSGWide(path).c_str());
    if (bitmap->GetLastStatus() == Gdiplus::Ok)
        m_bitmap = std::move(bitmap);
}

// Needs a successful shot, so check Taken first. The area is in screen coordinates; every second
// pixel of every second row is read, a quarter of them, which makes the count a lower bound.
size_t ScreenShot::Colours(const CRect& area) const
{
    std::set<Gdiplus::ARGB> colours;
    for (int y = area.top; y < area.bottom; y += 2) {
        for (int x = area.left; x < area.right; x += 2) {
            Gdiplus::Color colour;
            m_bitmap->GetPixel(x, y, &colour);
            colours.insert(colour.GetValue());
        }
    }
    return colours.size();
}

size_t ScreenShot::PictureColours(CDSGMediaPlayer& player) const
{
    const Gdiplus::Rect& picture = player.GetLayout().picture;
    CRect area(picture.X, picture.Y, picture.X + picture.Width, picture.Y + picture.Height);
    player.ClientToScreen(&area);
    // The margin keeps colours at the picture's border from being counted.
    area.DeflateRect(4, 4);
    return Colours(area);
}
