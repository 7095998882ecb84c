// Start at the page's "Best" quality (two passes, its own frame rate and
// frame) with a file of 720 x 576 pictures shown at 16:9: the picture keeps
// its shape with bars above and below, and starts with the first frame.
#include "ConvertPageFixture.h"

#include "ConversionResource.h"
#include "DSGTaskProgressDlg.h"

#include "support/DecodedPictures.h"
#include "support/NativeTool.h"

TEST_F(ConvertPageTest, BestQualityKeepsAWidePictureInItsShapeFromTheFirstFrame)
{
    MakePage(1);
    const CString clip = folder / "wide.mp4";
    // A box that shows square at 16:9: 180 x 256 stored pixels.
    testsupport::RunTool(
        "ffmpeg -v error -nostdin -y -f lavfi -i "
        "color=c=0x606060:s=720x576:r=25:d=2,drawbox=x=270:y=160:w=180:h=256:color=white:t=fill "
        "-f lavfi -i sine=frequency=440:duration=2 -c:v libx264 -pix_fmt yuv420p -aspect 16:9 -c:a aac " +
        testsupport::NativePathArgument(clip));
    AddFiles({clip});
    ASSERT_EQ(1, RowCount());
    CComboBox* quality = static_cast<CComboBox*>(page->GetDlgItem(IDC_CONVERT_QUALITY));
    const int best = quality->FindStringExact(-1, "Best");
    ASSERT_NE(CB_ERR, best);
    quality->SetCurSel(best);
    const CString out = folder / "out";
    page->SetDlgItemText(IDC_CONVERT_DESTINATION, out);
    ASSERT_TRUE(StartAndDrive([](CDSGTaskProgressDlg& dialog) {
        if (dialog.GetModel().GetState() != DSG_STATE_RUNNING)
            dialog.PostMessage(WM_COMMAND, IDCANCEL);
    }));
    EXPECT_TRUE(app.messages.empty());

    const CString output = out + "\\wide.mp4";
    EXPECT_NEAR(0.0, testsupport::FirstFrameTime(output), 0.001);
    const testsupport::GreyPicture picture = testsupport::DecodeFrame(output, 10);
    ASSERT_EQ(320, picture.width);
    ASSERT_EQ(240, picture.height);
    const testsupport::Extent shown = testsupport::BrightExtent(picture, 40);
    const testsupport::Extent box = testsupport::BrightExtent(picture, 200);
    ASSERT_GT(box.height, 0);
    EXPECT_NEAR(1.0, static_cast<double>(box.width) / box.height, 0.03) << "box " << box.width << " x " << box.height;
    EXPECT_NEAR(16.0 / 9, static_cast<double>(shown.width) / shown.height, 0.03)
        << "picture " << shown.width << " x " << shown.height;
}
