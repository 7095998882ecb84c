/*
 * Puts a player control into a visible page window and records what it sends. Each notification is
 * stored with the thread it arrived on, so tests can ask for a code and value afterwards. The
 * screen can also be captured through external tools, and the colours in an area counted to tell a
 * drawn picture from a plain one.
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
    page.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 340, 320, nullptr, nullptr);
    HWND control = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 320, 300, page.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1417)), nullptr, nullptr);
    // Fatal, because everything after it needs the player to be attached to the control.
    ASSERT_TRUE(player.SubclassWindow(control));
    player.SetAppearance(DSGPlayerAppearance());
    player.notify = &Hear;
    player.notifyData = &player;
}

void PlayerWindowTest::TearDown()
{
    // The child goes before its parent, which would otherwise destroy it along with itself.
    player.DestroyWindow();
    page.DestroyWindow();
}

CString PlayerWindowTest::Media(LPCSTR name)
{
    return testsupport::BuildMediaPath(CString("containers\\") + name);
}

ScreenShot::ScreenShot(LPCSTR name)
{
    const CString path = testsupport::ArtefactFolder() + name;
    std::string output;
    if (testsupport::RunNativeTool("xwd -root -silent | convert xwd:- " + testsupport::NativePathArgument(path),
                                   output, 30000) != 0)
        return;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(DSGWide(path).c_str());
    if (bitmap->GetLastStatus() == Gdiplus::Ok)
        m_bitmap = std::move(bitmap);
}

// Needs a loaded bitmap. Reads every second pixel in both directions, right and bottom edge
// excluded: an area of 10 by 10 gives 25 samples.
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
