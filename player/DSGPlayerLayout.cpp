/*
 * Turns a client size, a look and the button sizes into rectangles, without touching a window.
 * Rows are cut one after another from the top or bottom edge, so the order of the cuts is the
 * stacking order. With a picture, the video area gets what is left between the edges; without one,
 * the rows set the window's new height. Buttons come last, because they are placed inside the
 * finished bar and status rows.
 */
#include "DSGPlayerLayout.h"

#include <KorGdiPlus.h>

using Gdiplus::Rect;
using K = PlayerButtonKind;

namespace {

// The row of the given height taken from the bottom, which moves up.
Rect FromBottom(const Rect& client, int& bottom, int height)
{
    bottom -= height;
    return Rect(client.X, bottom, client.Width, height);
}

// The row of the given height taken from the top, which moves down.
Rect FromTop(const Rect& client, int& top, int height)
{
    const Rect row(client.X, top, client.Width, height);
    top += height;
    return row;
}

// Leaves a border of one pixel on each side and fits the proportions into the rest. An area or
// proportion of zero or less gives an empty rectangle at the inner corner.
Rect Picture(const Rect& video, const Gdiplus::Size& aspect)
{
    const Rect inner(video.X + 1, video.Y + 1, video.Width - 2, video.Height - 2);
    if (inner.Width <= 0 || inner.Height <= 0 || aspect.Width <= 0 || aspect.Height <= 0)
        return Rect(inner.X, inner.Y, 0, 0);
    Rect picture(0, 0, aspect.Width, aspect.Height);
    KorFitRect(inner, picture, 1);
    return picture;
}

void PlaceButtons(const DSGPlayerLayoutInput& input, DSGPlayerLayout& layout)
{
    const DSGPlayerAppearance& look = *input.appearance;
    const auto& kinds = look.buttonKinds;
    const auto& sizes = input.buttonSizes;
    layout.buttons.assign(sizes.size(), DSGButtonPlace());
    if (sizes.empty())
        return;
    // All buttons of the bar share this top edge, centred by the height of the first: a bar at 200
    // of height 40 with a button of height 24 gives 208.
    const int y = layout.bar.Y + (layout.bar.Height - sizes[0].Height) / 2;
    int x = 0;
    int fullScreen = -1;
    size_t position = 0;
    // i counts the look's entries with separators, position the buttons without them. For Play,
    // Separator, Stop the last has i 2 but position 1, so mixing the two up would move the wrong
    // button.
    for (size_t i = 0; i < kinds.size() && position < sizes.size(); ++i) {
        const int kind = kinds[i];
        if (kind == K::Separator) {
            x += look.separatorWidth;
            continue;
        }
        const size_t index = position++;
        const Gdiplus::Size size = sizes[index];
        Rect rect;
        if ((kind == K::PreviousFrame || kind == K::NextFrame) && !look.showFrameStep) {
            // Each switched-off frame button takes back half a separator: at a width of 10, the
            // two together close a gap of 10.
            x -= look.separatorWidth / 2;
            continue;
        } else if (kind == K::Snapshot && !look.showSnapshot) {
            continue;
        } else if (kind == K::FullScreen && !look.fullScreenAtRight) {
            fullScreen = static_cast<int>(index);
            continue;
        } else if (kind == K::FullScreen) {
            rect = Rect(input.client.Width - look.separatorWidth - size.Width, y, size.Width, size.Height);
        } else {
            rect = Rect(x, y, size.Width, size.Height);
        }
        layout.buttons[index].rect = rect;
        layout.buttons[index].placed = true;
        // Tool tip ids follow the look's entries, separators included, hence i and not index. A
        // list that is too short gives 0, meaning no tool.
        const UINT toolId = i < look.toolTipIds.size() ? look.toolTipIds[i] : 0;
        if (toolId != 0 && size.Width > 0 && size.Height > 0)
            layout.tools.push_back({toolId, rect});
        // A button directly before VolumeOff does not advance x, so VolumeOff lies over it and the
        // two share one place.
        const bool nextIsVolumeOff = i + 1 < kinds.size() && kinds[i + 1] == K::VolumeOff;
        if (kind != K::VolumeOn && !nextIsVolumeOff)
            x += size.Width;
    }

    if (fullScreen >= 0) {
        const Gdiplus::Size size = sizes[static_cast<size_t>(fullScreen)];
        DSGButtonPlace& place = layout.buttons[static_cast<size_t>(fullScreen)];
        // Without a status row high enough the button has no place: it is hidden.
        if (look.showStatus && layout.status.Height >= size.Height) {
            place.rect = Rect(layout.status.X + 2, layout.status.Y + (layout.status.Height - size.Height) / 2,
                              size.Width, size.Height);
            place.placed = true;
            layout.tools.push_back({IDS_PLAYER_TIP_FULLSCREEN, place.rect});
        } else {
            place.hidden = true;
        }
    }

    position = 0;
    for (size_t i = 0; i < kinds.size() && position < sizes.size(); ++i) {
        const int kind = kinds[i];
        if (kind == K::Separator)
            continue;
        DSGButtonPlace& place = layout.buttons[position++];
        if (((kind == K::PreviousFrame || kind == K::NextFrame) && !look.showFrameStep) ||
            (kind == K::Snapshot && !look.showSnapshot))
            place.hidden = true;
    }
}

}  // namespace

DSGPlayerLayout DSGComputePlayerLayout(const DSGPlayerLayoutInput& input)
{
    const DSGPlayerAppearance& look = *input.appearance;
    const Rect& client = input.client;
    DSGPlayerLayout layout;
    int top = client.Y;
    int bottom = client.Y + client.Height;
    if (look.showTitle)
        layout.title = FromTop(client, top, 18);
    const bool hasButtons = !input.buttonSizes.empty();
    if (look.showVideo) {
        if (hasButtons)
            layout.bar = FromBottom(client, bottom, input.barHeight);
        if (look.showSeekBar)
            layout.seek = FromBottom(client, bottom, input.seekHeight);
        if (look.showStatus)
            layout.status = FromBottom(client, bottom, look.statusHeight);
        // Rows of 40, 12 and 20 below a title of 18 leave 210 of a height of 300. Rows higher than
        // the window give a height of 0, not a negative one.
        layout.video = Rect(client.X, top, client.Width, bottom > top ? bottom - top : 0);
        layout.picture = Picture(layout.video, input.aspect);
    } else {
        if (look.showStatus)
            layout.status = FromTop(client, top, look.statusHeight);
        if (look.showSeekBar)
            layout.seek = FromTop(client, top, input.seekHeight);
        if (hasButtons)
            layout.bar = FromTop(client, top, input.barHeight);
        // From a client top of 0, the rows 18, 20, 12 and 40 give a window height of 90.
        layout.windowHeight = top;
    }
    PlaceButtons(input, layout);
    return layout;
}
