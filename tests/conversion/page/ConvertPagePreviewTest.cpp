// The preview without a file, as the X server shows it: the player's empty
// state, its picture area in the colour of its video area.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"
#include "DSGMediaPlayer.h"

#include "support/XServerPicture.h"

TEST_F(ConvertPageTest, WithoutAFileThePreviewsPictureAreaShowsThePlayersVideoBackground)
{
    MakePage();
    auto* player = dynamic_cast<CDSGMediaPlayer*>(page->GetDlgItem(IDC_CONVERT_PLAYER));
    ASSERT_NE(nullptr, player);
    testsupport::PumpFor(500);
    CRect picture;
    player->GetVideoChild().GetWindowRect(&picture);
    ASSERT_FALSE(picture.IsRectEmpty());
    const std::unique_ptr<testsupport::Canvas> shot = testsupport::CaptureXServer(picture);
    ASSERT_NE(nullptr, shot);
    shot->SavePng(testsupport::ArtefactFolder() + "convert-page-empty-preview.png");
    const Gdiplus::Color video(player->GetAppearance().videoBackColor);
    // Inside the picture child's frame.
    EXPECT_EQ((picture.Width() - 2) * (picture.Height() - 2),
              shot->Count(video.ToCOLORREF(), 1, 1, picture.Width() - 1, picture.Height() - 1));
}
