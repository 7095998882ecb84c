// The player window with its real engines, subclassed on a static control of
// a shown window at the screen's top-left corner, as a page holds it; the
// owner's notifications and the threads they came on are kept.
#pragma once

#include "DSGMediaPlayer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

const LONGLONG SECOND = 10000000;

class CPlaybackPlayer : public CDSGMediaPlayer
{
public:
    using CDSGPlayerLogic::OpenSegments;

    bool Heard(int code, int value) const;

    std::vector<DSGPlayerNotification> heard;
    std::set<DWORD> threads;
};

class PlayerWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A test medium's path.
    static CString Media(LPCSTR name);
    // Checks that the renderer's window is a child of the player's picture
    // child, of the picture's size.
    void ExpectRendererInPictureChild();
    // Clicks the seek bar three quarters along its track.
    void ClickThreeQuartersAlongTheSeekBar();

    CWnd page;
    CPlaybackPlayer player;
};

// What an image file holds, read back through GDI+.
struct PictureFile
{
    explicit PictureFile(LPCSTR path);

    bool jpeg = false;
    UINT width = 0;
    UINT height = 0;
    // The distinct colours of its pixels.
    size_t colours = 0;
};

// The screen as the X server shows it, read with the X tools into a bitmap
// and kept among the test artefacts.
class ScreenShot
{
public:
    explicit ScreenShot(LPCSTR name);
    bool Taken() const { return m_bitmap != nullptr; }
    // The distinct colours of a rectangle of the screen.
    size_t Colours(const CRect& area) const;
    // Those of the player's picture, less a margin.
    size_t PictureColours(CDSGMediaPlayer& player) const;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};
