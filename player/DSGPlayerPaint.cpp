// The preview player's layout and painting.
#include "DSGPlayerLogic.h"

#include "DSGPlayerTexts.h"
#include "DSGPlayerTrace.h"

#include <KORFontTool.h>
#include <KorAppHelpers.h>

#include <algorithm>

using namespace Gdiplus;
using K = PlayerButtonKind;

namespace {

// GDI+ takes the bounds of a text as floating-point values, while the layout is kept in whole
// pixels.
RectF ToRectF(const Rect& rect)
{
    return RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                 static_cast<REAL>(rect.Height));
}

bool HasArea(const Rect& rect)
{
    return rect.Width > 0 && rect.Height > 0;
}

// Scales the whole picture into the target. The source is measured in pixels, so a resolution
// stored in the image does not change the result. A missing picture or a target without area draws
// nothing.
void DrawPicture(Graphics& graphics, Image* picture, const Rect& target)
{
    if (picture == nullptr || !HasArea(target))
        return;
    graphics.DrawImage(picture, target, 0, 0, static_cast<INT>(picture->GetWidth()),
                       static_cast<INT>(picture->GetHeight()), UnitPixel);
}

}  // namespace

// Built anew on each call from the current layout, so during a layout pass it gives the new bar
// only after layout has been replaced.
DSGSeekBar CDSGPlayerLogic::SeekBar() const
{
    DSGSeekBar bar;
    bar.rect = layout.seek;
    bar.leftWidth = static_cast<int>(seekImages[0].GetWidth());
    bar.rightWidth = static_cast<int>(seekImages[2].GetWidth());
    return bar;
}

// Gathers the window, picture and button sizes into one record, lets DSGComputePlayerLayout work
// out the rectangles and then hands them to the video window, the buttons, the tooltips and the
// thumb. Paint draws from the layout stored here, so a change of size or appearance shows only
// after this has run.
void CDSGPlayerLogic::Layout()
{
    clientRect = ClientRect();
    DSGPlayerLayoutInput input;
    input.client = clientRect;
    input.appearance = &appearance;
    // The left cap alone sets the height of its row, here and for the button bar.
    input.seekHeight = static_cast<int>(seekImages[0].GetHeight());
    input.barHeight = static_cast<int>(barImages[0].GetHeight());
    for (int i = 0; i < buttons.GetCount(); ++i) {
        const Rect rect = buttons.GetButtonRect(i);
        input.buttonSizes.emplace_back(rect.Width, rect.Height);
    }
    input.aspect = PictureAspect();
    // Must be copied before layout is overwritten, as the test for a changed picture compares old
    // and new.
    const Rect previousPicture = layout.picture;
    layout = DSGComputePlayerLayout(input);

    IDSLibBaseVideoRenderer* video = VideoRenderer();
    const bool pictureChanged = !layout.picture.Equals(previousPicture);
    // CreateVideoWindow is called only for a changed picture rectangle. A failure is traced and
    // the other controls are still placed.
    if (video != nullptr && VideoWindow() != nullptr && pictureChanged) {
        const HRESULT hr = video->CreateVideoWindow(VideoWindow(), 0, 0, 0, layout.picture.Width,
                                                    layout.picture.Height);
        if (FAILED(hr))
            DSG_TRACE(hr);
    }
    if (!appearance.showVideo)
        SetWindowHeight(layout.windowHeight);

    // A place belongs to the button of the same index, because the sizes were added in button
    // order above.
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        const DSGButtonPlace& place = layout.buttons[i];
        if (place.placed)
            buttons.SetButtonRect(static_cast<int>(i), place.rect);
        if (place.hidden)
            buttons.HideButton(static_cast<int>(i));
    }
    for (const DSGToolPlace& tool : layout.tools)
        SetToolRect(tool.toolId, tool.rect);
    buttons.LayoutPairs();
    MoveVideoWindow(layout.picture);

    const Size thumb(thumbImages[0] ? static_cast<INT>(thumbImages[0]->GetWidth()) : 0,
                     thumbImages[0] ? static_cast<INT>(thumbImages[0]->GetHeight()) : 0);
    // Uses the new seek rectangle, so it has to follow the assignment of layout. Without a thumb
    // picture the size is 0 by 0.
    thumbRect = SeekBar().ThumbRect(DSGFraction(position, duration), thumb);
}

// Paints from back to front. The buttons come last because the full-screen button can stand in the
// status row, whose background would otherwise cover it.
void CDSGPlayerLogic::Paint(Graphics& graphics)
{
    // The fonts are made at the first painting and kept. Only regularFont is tested, so if it
    // could not be made, the next painting tries again.
    if (!regularFont) {
        const CKORFontTool fonts = CKORFontTool::ForApplication();
        fonts.CreateGdipPointFont(&regularFont, 9, 0);
        fonts.CreateGdipPointFont(&boldFont, 9, 700);
    }
    if (appearance.showTitle)
        PaintTitle(graphics);
    if (appearance.showVideo)
        PaintVideoArea(graphics);
    if (appearance.showStatus)
        PaintStatus(graphics);
    if (appearance.showSeekBar)
        PaintSeekBar(graphics);
    PaintThreePartBar(graphics, barImages, layout.bar);
    buttons.Draw(graphics);
}

void CDSGPlayerLogic::PaintTitle(Graphics& graphics)
{
    SolidBrush back{Color(appearance.titleBackColor)};
    graphics.FillRectangle(&back, layout.title);
    // Without the font the row still gets its background.
    if (!boldFont)
        return;
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetTrimming(StringTrimmingEllipsisPath);
    format.SetFormatFlags(StringFormatFlagsNoWrap);
    SolidBrush text{Color(appearance.titleTextColor)};
    const std::wstring title = DSGWide(titleText);
    graphics.DrawString(title.c_str(), -1, boldFont.get(), ToRectF(layout.title), &format, &text);
}

void CDSGPlayerLogic::PaintVideoArea(Graphics& graphics)
{
    const Rect& video = layout.video;
    const Rect& picture = layout.picture;
    SolidBrush back{Color(appearance.videoBackColor)};
    graphics.FillRectangle(&back, video);
    if (!HasArea(video))
        return;
    Pen pen(Color(appearance.videoFrameColor), 1.0f);
    // These two lines run along the top and bottom of the whole video area; the four below them
    // frame the picture inside it.
    const INT right = video.X + video.Width;
    const INT bottom = video.Y + video.Height - 1;
    graphics.DrawLine(&pen, video.X, video.Y, right, video.Y);
    graphics.DrawLine(&pen, video.X, bottom, right, bottom);
    // The frame lies one pixel outside the picture, so the video does not cover it: a picture at x
    // 10 with width 100 fills 10 to 109, and the lines stand at 9 and 110.
    const INT left = picture.X - 1;
    const INT pictureRight = picture.X + picture.Width;
    graphics.DrawLine(&pen, left, picture.Y - 1, pictureRight, picture.Y - 1);
    graphics.DrawLine(&pen, left, picture.Y + picture.Height, pictureRight, picture.Y + picture.Height);
    graphics.DrawLine(&pen, left, video.Y, left, bottom);
    graphics.DrawLine(&pen, pictureRight, video.Y, pictureRight, bottom);
}

void CDSGPlayerLogic::PaintStatus(Graphics& graphics)
{
    const Rect& status = layout.status;
    SolidBrush back{Color(appearance.statusBackColor)};
    graphics.FillRectangle(&back, status);
    if (!regularFont)
        return;
    RectF area = ToRectF(status);
    const int fullScreen = ButtonIndexOf(K::FullScreen);
    if (fullScreen >= 0) {
        // Moves the left edge past the button and a gap of 2 pixels. The width shrinks by the same
        // amount, which keeps the right edge, where the time is aligned, in place: a button 20
        // wide moves the start by 22.
        const REAL indent = static_cast<REAL>(buttons.GetButtonRect(fullScreen).Width + 2);
        area.X += indent;
        area.Width -= indent;
    }
    SolidBrush text{Color(appearance.statusTextColor)};
    StringFormat format;
    format.SetLineAlignment(StringAlignmentCenter);
    format.SetFormatFlags(StringFormatFlagsNoWrap);
    const std::wstring stateText = DSGWide(LoadModuleString(DSGStateTextId(state)));
    // Both texts share one area and one format; only the alignment changes between the two calls,
    // the state to the left and the time to the right.
    format.SetAlignment(StringAlignmentNear);
    graphics.DrawString(stateText.c_str(), -1, regularFont.get(), area, &format, &text);
    const std::wstring timeText = DSGWide(DSGTimeText(position, duration));
    format.SetAlignment(StringAlignmentFar);
    graphics.DrawString(timeText.c_str(), -1, regularFont.get(), area, &format, &text);
}

void CDSGPlayerLogic::PaintSeekBar(Graphics& graphics)
{
    PaintThreePartBar(graphics, seekImages, layout.seek);
    const DSGSeekBar bar = SeekBar();
    const Size thumb(thumbImages[0] ? static_cast<INT>(thumbImages[0]->GetWidth()) : 0,
                     thumbImages[0] ? static_cast<INT>(thumbImages[0]->GetHeight()) : 0);
    // Worked out again here because the position can have changed since the last layout. The marks
    // below take their top and height from this rectangle.
    thumbRect = bar.ThumbRect(DSGFraction(position, duration), thumb);
    // A single segment has no inner boundary to mark. The marks are drawn before the thumb, so the
    // thumb covers them.
    if (appearance.showSegmentMarks && segments.size() >= 2) {
        Pen pen(Color(appearance.segmentMarkColor), 1.0f);
        for (int x : bar.SegmentMarks(segments, duration))
            graphics.DrawLine(&pen, x, thumbRect.Y, x, thumbRect.Y + thumbRect.Height - 1);
    }
    if (thumbState >= 0 && thumbState < 3)
        DrawPicture(graphics, thumbImages[thumbState].get(), thumbRect);
}

// Draws the caps at their own size and fills the space between them with copies of the middle
// picture, stretched to the bar's height.
void CDSGPlayerLogic::PaintThreePartBar(Graphics& graphics, ResBitmap (&images)[3], const Rect& rect)
{
    if (!HasArea(rect))
        return;
    const INT leftWidth = static_cast<INT>(images[0].GetWidth());
    const INT rightWidth = static_cast<INT>(images[2].GetWidth());
    const INT middleWidth = static_cast<INT>(images[1].GetWidth());
    DrawPicture(graphics, images[0].Get(), Rect(rect.X, rect.Y, leftWidth, static_cast<INT>(images[0].GetHeight())));
    const INT rightX = rect.X + rect.Width - rightWidth;
    DrawPicture(graphics, images[2].Get(), Rect(rightX, rect.Y, rightWidth, static_cast<INT>(images[2].GetHeight())));
    // Besides the missing picture this catches a width of 0, with which the loop below would never
    // advance.
    if (images[1].Get() == nullptr || middleWidth <= 0)
        return;
    const INT middleHeight = static_cast<INT>(images[1].GetHeight());
    for (INT x = rect.X + leftWidth; x < rightX; x += middleWidth) {
        // The last copy is cut off, not squeezed, since source and target use the same width. With
        // caps of 10, a middle of 30 and a bar of 100 from x 0, copies start at 10, 40 and 70, and
        // the last is 20 wide.
        const INT width = std::min(middleWidth, rightX - x);
        graphics.DrawImage(images[1].Get(), Rect(x, rect.Y, width, rect.Height), 0, 0, width, middleHeight, UnitPixel);
    }
}
