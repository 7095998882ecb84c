// The preview without a disc, as the X server shows it: the player's empty
// state, its picture area in the colour of its video area.
#include "ExtractPageFixture.h"

#include "DSGMediaPlayer.h"

#include "support/XServerPicture.h"

TEST_F(ExtractPageTest, WithoutADiscThePreviewsPictureAreaShowsThePlayersVideoBackground)
{
    MakePage();
    CDSGMediaPlayer& player = page->GetPlayer();
    // Gives the windows time to paint before the screen is captured.
    testsupport::PumpFor(500);
    CRect picture;
    // Screen coordinates, as the capture is taken from the screen and not from the window.
    player.GetVideoChild().GetWindowRect(&picture);
    ASSERT_FALSE(picture.IsRectEmpty());
    const std::unique_ptr<testsupport::Canvas> shot = testsupport::CaptureXServer(picture);
    ASSERT_NE(nullptr, shot);
    // The picture is saved before the count is checked, so it is there to look at when the check
    // fails.
    shot->SavePng(testsupport::ArtefactFolder() + "extract-page-empty-preview.png");
    const Gdiplus::Color video(player.GetAppearance().videoBackColor);
    // Inside the picture child's frame.
    EXPECT_EQ((picture.Width() - 2) * (picture.Height() - 2),
              shot->Count(video.ToCOLORREF(), 1, 1, picture.Width() - 1, picture.Height() - 1));
}

TEST_F(ExtractPageTest, AfterASourceThatIsNoDiscThePreviewStillShowsThePlayersVideoBackground)
{
    MakePage();
    const CString emptyFolder = folder / "no disc";
    CreateDirectoryA(emptyFolder, nullptr);
    CDSGMediaPlayer& player = page->GetPlayer();
    testsupport::PumpFor(500);
    // The empty state has been painted by now, so this shows whether a failed scan disturbs it.
    ChooseSource(emptyFolder);
    testsupport::PumpFor(500);
    CRect picture;
    player.GetVideoChild().GetWindowRect(&picture);
    const std::unique_ptr<testsupport::Canvas> shot = testsupport::CaptureXServer(picture);
    ASSERT_NE(nullptr, shot);
    const Gdiplus::Color video(player.GetAppearance().videoBackColor);
    // The one-pixel frame is left out on each side: a child of 100 x 80 must have 98 * 78 = 7644
    // pixels of the colour, and a single different pixel fails the test.
    EXPECT_EQ((picture.Width() - 2) * (picture.Height() - 2),
              shot->Count(video.ToCOLORREF(), 1, 1, picture.Width() - 1, picture.Height() - 1));
}
