// The player window subclassed on a page's static control, as the pages do,
// with fake engines: its children and tools, its messages and keys, its
// painting, its poll and the files dropped on it.
#include "DSGMediaPlayer.h"
#include "FakePlayerEngines.h"

#include "support/TempFolder.h"

#include <KorFileListBlock.h>

#include <gtest/gtest.h>

#include <shlobj.h>

#include <memory>

namespace {

using K = PlayerButtonKind;

// Drives a real player window with Windows messages while fake engines stand behind it, so no
// media file is decoded. The fixture turns a static control on a page into the player and hooks up
// the notification callback. The tests then send messages, call the drop target or paint into a
// bitmap, and read the outcome from the window, the fake file engine or the notifications heard.
// The pointer to that engine is null until a source has been opened, so tests open one before they
// use it. Timer ticks and posted messages are handled when a test pumps them.
class CTestMediaPlayer : public CDSGMediaPlayer
{
public:
    using CDSGPlayerLogic::OpenSegments;
    using CDSGPlayerLogic::Paint;

    // Borrowed from the player, which owns the engine; null means that no file engine has been
    // created yet.
    FakeFileEngine* file = nullptr;
    std::vector<DSGPlayerNotification> heard;

    // Static because the player calls it through a plain function pointer; the user argument
    // brings back the object that SetUp put in notifyData. The notification is copied, so it can
    // be examined after the call.
    static int Hear(void* user, const DSGPlayerNotification* notification)
    {
        static_cast<CTestMediaPlayer*>(user)->heard.push_back(*notification);
        return 0;
    }

protected:
    std::unique_ptr<DSGFileEngine> CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture) override
    {
        auto engine = std::make_unique<FakeFileEngine>(videoWindow, picture, nullptr);
        engine->video.image = FakeImage(64, 48, 24);
        // The raw pointer is taken before the return gives the ownership away; the engine itself
        // does not move, so the pointer stays good as long as the player keeps it.
        file = engine.get();
        return engine;
    }
    std::unique_ptr<DSGDiscEngine> CreateDiscEngine() override { return std::make_unique<FakeDiscEngine>(nullptr); }
};

// A data object offering a file list and, when asked, the program's own drag data.
class DragData
{
public:
    // With own false the object looks like a drag from the shell: just a file list. With own true
    // it also carries the registered format that marks the program's own drags.
    DragData(const CString& path, bool own)
    {
        CStringArray paths;
        paths.Add(path);
        // The data source takes over the memory block, so nothing here frees it.
        source.CacheGlobalData(CF_HDROP, KorBuildFileListBlock(paths));
        if (own) {
            // Eight zeroed bytes: a DWORD count of 4 and then four bytes left at zero. The block
            // is movable, so it must be locked to get an address.
            HGLOBAL extra = GlobalAlloc(GHND, sizeof(DWORD) + 4);
            auto* bytes = static_cast<BYTE*>(GlobalLock(extra));
            const DWORD count = 4;
            memcpy(bytes, &count, sizeof(count));
            GlobalUnlock(extra);
            source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormatA(KOR_DRAGDROP_EXTRA_FORMAT)), extra);
        }
    }
    // GetInterface adds no reference, so the pointer must not be released and is good while this
    // object lives.
    IDataObject* Get() { return static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject)); }

    COleDataSource source;
};

class MediaPlayerWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // OLE must be initialised on this thread before a window can be registered as a drop
        // target.
        AfxOleInit();
        parent.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr);
        // Created as an ordinary static with no extra styles, so whatever else the tests find on
        // it was added by the player.
        HWND control = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 300, parent.m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(1417)), nullptr, nullptr);
        ASSERT_TRUE(player.SubclassWindow(control));
        player.SetAppearance(DSGPlayerAppearance());
        // Hooked up last, so notifications from the setup itself are not recorded.
        player.notify = &CTestMediaPlayer::Hear;
        player.notifyData = &player;
    }
    // The control goes before its parent, while both C++ objects still exist to handle their last
    // messages.
    void TearDown() override
    {
        player.DestroyWindow();
        parent.DestroyWindow();
    }
    // Handles waiting messages for about the given time. With 0 the loop body still runs once,
    // which empties the queue and returns without sleeping.
    void Pump(DWORD milliseconds = 0)
    {
        const DWORD end = GetTickCount() + milliseconds;
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (milliseconds != 0)
                Sleep(10);
        } while (GetTickCount() < end);
    }
    // Asks the tooltip control for a tool's text. A tool is identified by window and id together,
    // so both are filled in; the buffer starts zeroed, so an unknown id gives an empty string.
    CString ToolText(UINT toolId)
    {
        char text[256] = {};
        TOOLINFOA info = {};
        info.cbSize = sizeof(info);
        info.hwnd = player.m_hWnd;
        info.uId = toolId;
        info.lpszText = text;
        player.GetToolTips().SendMessage(TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
        return text;
    }
    // OLE keeps the registered target as a property of the window. Reading it lets a test play the
    // part of the drag loop without a mouse; the pointer is borrowed, and null if nothing is
    // registered.
    IDropTarget* DropTarget() const
    {
        return static_cast<IDropTarget*>(GetPropA(player.m_hWnd, "OleDropTargetInterface"));
    }

    CWnd parent;
    CTestMediaPlayer player;
};

// The picture the player paints, 320 x 300.
class Painted
{
public:
    // Paints once, at construction, so it shows the player as it was then; after a change a new
    // object is needed.
    explicit Painted(CTestMediaPlayer& player) : bitmap(320, 300, PixelFormat32bppARGB)
    {
        Gdiplus::Graphics graphics(&bitmap);
        player.Paint(graphics);
    }
    Gdiplus::ARGB At(int x, int y)
    {
        Gdiplus::Color colour;
        bitmap.GetPixel(x, y, &colour);
        return colour.GetValue();
    }
    // Pixels of the rectangle that differ from the colour.
    int Differing(Gdiplus::ARGB colour, int left, int top, int right, int bottom)
    {
        int count = 0;
        // Right and bottom are excluded: 22, 239 to 120, 255 covers 98 x 16 pixels.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += At(x, y) != colour ? 1 : 0;
        return count;
    }

    Gdiplus::Bitmap bitmap;
};

}  // namespace

TEST_F(MediaPlayerWindow, SubclassingMakesThePictureChildAndOneToolPerButton)
{
    // SetUp created the control without these two styles. Clipping keeps the player's painting off
    // the picture child, and SS_NOTIFY lets a static receive mouse input.
    EXPECT_NE(0u, player.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_NE(0u, player.GetStyle() & SS_NOTIFY);
    CStatic& video = player.GetVideoChild();
    ASSERT_NE(nullptr, video.m_hWnd);
    EXPECT_EQ(player.m_hWnd, ::GetParent(video.m_hWnd));
    EXPECT_EQ(0xFFFF, ::GetDlgCtrlID(video.m_hWnd));
    EXPECT_EQ(static_cast<DWORD>(SS_GRAYFRAME), video.GetStyle() & SS_TYPEMASK);
    // The child covers the picture.
    CRect place;
    video.GetWindowRect(&place);
    player.ScreenToClient(&place);
    // GetWindowRect answers in screen coordinates, hence the conversion. The rectangle ends at 305
    // and 237, which are the first column and row outside the picture.
    EXPECT_EQ(CRect(14, 19, 14 + 291, 19 + 218), place);
    EXPECT_EQ(NoFile, player.GetState());

    // Applied again, the look keeps one tool per entry with a text.
    player.SetAppearance(DSGPlayerAppearance());
    // SetUp applied a look already; if tools were added without removing the old ones, the count
    // would be 18.
    EXPECT_EQ(9, player.GetToolTips().GetToolCount());
    EXPECT_EQ(CString("Goto previous frame or press CTRL to set start marker"),
              ToolText(IDS_PLAYER_TIP_PREVIOUS_FRAME));
    DSGPlayerAppearance markers;
    markers.markerMode = true;
    player.SetAppearance(markers);
    EXPECT_EQ(9, player.GetToolTips().GetToolCount());
    EXPECT_EQ(CString("Set start position"), ToolText(IDS_PLAYER_TIP_START_MARKER));
    EXPECT_EQ(CString("Set end position"), ToolText(IDS_PLAYER_TIP_END_MARKER));
    EXPECT_EQ(CString("Playback"), ToolText(IDS_PLAYER_TIP_PLAY));
}

TEST_F(MediaPlayerWindow, TheWindowAnswersAsAStaticThatWantsArrows)
{
    // DLGC_WANTARROWS keeps a dialog from using the arrow keys to move the focus.
    EXPECT_EQ(DLGC_STATIC | DLGC_WANTARROWS, player.SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(TRUE, player.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(player.m_hWnd),
                                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    HDC dc = ::GetDC(player.m_hWnd);
    // A static sends this to its parent for its colours, so the test sends it as the picture child
    // would. The result is the brush for the background, which is read back below.
    const LRESULT brush = player.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                             reinterpret_cast<LPARAM>(player.GetVideoChild().m_hWnd));
    ASSERT_NE(0, brush);
    LOGBRUSH logBrush = {};
    GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof(logBrush), &logBrush);
    EXPECT_EQ(RGB(0, 0, 0), logBrush.lbColor);
    EXPECT_EQ(RGB(0, 0, 0), GetBkColor(dc));
    ::ReleaseDC(player.m_hWnd, dc);
}

TEST_F(MediaPlayerWindow, ThePaintingShowsRowsFrameSeekBarAndButtons)
{
    const Gdiplus::ARGB black = 0xFF000000;
    const Gdiplus::ARGB frame = 0xFFD3D3D3;
    {
        Painted painted(player);
        EXPECT_EQ(black, painted.At(5, 5));
        // The video area's edges and the lines around the picture (14, 19, 291 x 218).
        EXPECT_EQ(frame, painted.At(160, 18));
        EXPECT_EQ(frame, painted.At(160, 237));
        EXPECT_EQ(frame, painted.At(13, 100));
        EXPECT_EQ(frame, painted.At(305, 100));
        EXPECT_EQ(frame, painted.At(100, 237));
        EXPECT_EQ(black, painted.At(100, 100));
        // "No File" and the time in the status row, after the full-screen button.
        EXPECT_GT(painted.Differing(black, 22, 239, 120, 255), 20);
        EXPECT_GT(painted.Differing(black, 220, 239, 318, 255), 20);
        // The seek bar's groove and, at its start, the thumb.
        EXPECT_EQ(0xFF202020, painted.At(160, 257));
        // Nothing is open, so the thumb rests at the left end and covers the groove's colour
        // there.
        EXPECT_NE(0xFF202020, painted.At(13, 261));
        // The play button's picture (the light inside of its triangle) and the bar behind it.
        EXPECT_EQ(0xFFE0E3DE, painted.At(22, 283));
        EXPECT_NE(black, painted.At(250, 268));
    }
    ASSERT_EQ(S_OK, player.OpenFile("C:\\media\\clip.avi"));
    {
        // The title, centred.
        Painted painted(player);
        EXPECT_GT(painted.Differing(black, 100, 2, 220, 16), 20);
        // A title aligned to the left would put pixels in these first 40 columns.
        EXPECT_EQ(0, painted.Differing(black, 0, 2, 40, 16));
    }
    // Through the window's own paint as well.
    player.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

TEST_F(MediaPlayerWindow, SegmentBoundariesAreMarkedOnTheSeekBar)
{
    // Two segments of 10 s: the boundary at the middle of the track (x 160).
    ASSERT_EQ(S_OK, player.OpenSegments({{"a.avi", 0, 10 * SECOND}, {"b.avi", 0, 10 * SECOND}}));
    Painted painted(player);
    EXPECT_EQ(0xFF6495ED, painted.At(160, 258));
}

TEST_F(MediaPlayerWindow, EscapeAndClicksLeaveFullScreen)
{
    ASSERT_EQ(S_OK, player.OpenFile("a.avi"));
    FakeVideoRenderer& video = player.file->video;
    // Set on the renderer behind the player's back, so the player has to ask the renderer whether
    // it is in full screen.
    video.fullScreen = TRUE;
    MSG escape = {player.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    // Called directly because Pump dispatches without MFC's pre-translation.
    player.PreTranslateMessage(&escape);
    EXPECT_FALSE(video.fullScreen);

    // A click in full screen only leaves it: it does not seek.
    video.fullScreen = TRUE;
    const size_t calls = player.file->timeline.calls.size();
    player.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 261));
    player.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(160, 261));
    EXPECT_FALSE(video.fullScreen);
    EXPECT_EQ(calls, player.file->timeline.calls.size());
    // Now it seeks.
    player.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 261));
    player.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(160, 261));
    // x 160 is the middle of the track, so a 10 s file is sought to 5 s.
    EXPECT_EQ("SetPosition 5000ms", player.file->timeline.calls.back());

    // While the thumb is dragged Escape does nothing.
    player.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(160, 261));
    video.fullScreen = TRUE;
    player.PreTranslateMessage(&escape);
    EXPECT_TRUE(video.fullScreen);
    // Put back before the release, so that the release just ends the drag.
    video.fullScreen = FALSE;
    player.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(160, 261));

    // A double click on the picture fills the screen.
    player.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(160, 100));
    EXPECT_TRUE(video.fullScreen);
    // The player names itself as the drain, so input during full screen comes back to this window.
    EXPECT_EQ(player.m_hWnd, video.drain);
}

TEST_F(MediaPlayerWindow, ThePollRunsEveryHalfSecondWhilePlaying)
{
    ASSERT_EQ(S_OK, player.OpenFile("a.avi"));
    ASSERT_EQ(S_OK, player.Play());
    // Moves the fake alone; the player learns of it when its timer next asks.
    player.file->timeline.position = 2 * SECOND;
    player.heard.clear();
    // Long enough for two half-second ticks, so one late tick does not fail the test.
    Pump(1200);
    ASSERT_FALSE(player.heard.empty());
    EXPECT_EQ(DSG_NOTIFY_POSITION, player.heard.back().code);
    EXPECT_EQ(2 * SECOND, player.GetPosition());

    player.Pause();
    player.heard.clear();
    // Longer than one period, so a timer still running would be heard.
    Pump(700);
    EXPECT_TRUE(player.heard.empty());
}

TEST_F(MediaPlayerWindow, WithoutVideoTheWindowShrinksToItsRows)
{
    DSGPlayerAppearance look;
    look.showVideo = false;
    player.SetAppearance(look);
    CRect window;
    player.GetWindowRect(&window);
    // The framed picture took rows 18 to 237, which is 220 of the 300, and 80 remain.
    EXPECT_EQ(80, window.Height());
    EXPECT_EQ(320, window.Width());
}

TEST_F(MediaPlayerWindow, AFileDroppedFromTheShellOpensAndOneFromTheProgramIsRefused)
{
    testsupport::TempFolder folder;
    const CString clip = folder / "clip.avi";
    ASSERT_TRUE(testsupport::WriteFileBytes(clip, "x"));
    IDropTarget* target = DropTarget();
    ASSERT_NE(nullptr, target);
    const POINTL point = {10, 10};

    DragData own(clip, true);
    // The effect goes in as what the source allows and comes out as what the target chose, so it
    // is set again before each call.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(own.Get(), 0, point, &effect);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragOver(0, point, &effect);
    EXPECT_EQ(DWORD{DROPEFFECT_NONE}, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // OLE would not call Drop after a refusal, but the target must refuse here too.
    target->Drop(own.Get(), 0, point, &effect);
    // Handles whatever the drop may have posted, so a delayed open would also be noticed below.
    Pump();
    EXPECT_EQ(nullptr, player.file);

    DragData shell(clip, false);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(shell.Get(), 0, point, &effect);
    EXPECT_NE(DWORD{DROPEFFECT_NONE}, effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->Drop(shell.Get(), 0, point, &effect);
    Pump();
    ASSERT_NE(nullptr, player.file);
    EXPECT_EQ(clip, player.GetTitleText());
    // Dropping a file opens it without starting playback.
    EXPECT_EQ(Stopped, player.GetState());
}

TEST(MediaPlayerDropFilter, OnlyNamesWithAnExtensionAreTaken)
{
    struct Case
    {
        LPCSTR name;
        BOOL accepted;
    };
    // The dot must come after the last backslash: in C:\media.old\clip it belongs to the folder,
    // so the name has no extension.
    const Case cases[] = {
        {"C:\\media\\clip.avi", TRUE},
        {"C:\\media\\clip.tar.gz", TRUE},
        {"C:\\media\\clip", FALSE},
        {"C:\\media.old\\clip", FALSE},
        {"clip.MPG", TRUE},
        {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.accepted, CDSGMediaPlayerFileDropTarget::AcceptsFile(nullptr, c.name)) << c.name;
}
