// Where the preview player puts its rows, its picture and its buttons, from
// its size, its look and the sizes of its pictures.
#pragma once

#include "DSGPlayerTypes.h"

#include <vector>

struct DSGPlayerLayoutInput
{
    Gdiplus::Rect client;
    const DSGPlayerAppearance* appearance = nullptr;
    // The heights of the seek bar's and the button bar's left pictures.
    int seekHeight = 0;
    int barHeight = 0;
    // The size of each button of the collection, in its order (the bar's
    // entries without the separators).
    std::vector<Gdiplus::Size> buttonSizes;
    // The proportions of the picture.
    Gdiplus::Size aspect = Gdiplus::Size(4, 3);
};

struct DSGButtonPlace
{
    Gdiplus::Rect rect;
    bool placed = false;
    bool hidden = false;
};

struct DSGToolPlace
{
    UINT toolId;
    Gdiplus::Rect rect;
};

struct DSGPlayerLayout
{
    Gdiplus::Rect title, video, picture, status, seek, bar;
    // The window's new height, -1 to keep it.
    int windowHeight = -1;
    // One per button of the collection.
    std::vector<DSGButtonPlace> buttons;
    // The tools that get the rectangle of their button.
    std::vector<DSGToolPlace> tools;
};

DSGPlayerLayout DSGComputePlayerLayout(const DSGPlayerLayoutInput& input);
